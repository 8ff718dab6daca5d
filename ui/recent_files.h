// The sizing files the user opened or saved last, most recent first, for the Start
// page's "Recent files" list. The list lives in the user's state folder
// ($XDG_STATE_HOME/QV4/recent-files, ~/.local/state/QV4/recent-files when the variable
// is unset), one absolute path a line, and is read afresh each time, so that every
// running window sees the others' files.
#pragma once

#include <QString>
#include <QStringList>

namespace qv4::ui {

inline constexpr int kRecentFileCount = 8;

// The file that holds the list.
QString RecentFilesPath();
// The list as stored, at most kRecentFileCount paths.
QStringList RecentFiles();
// Puts path (made absolute) at the head of the list; an earlier entry of it goes. A list
// that cannot be written is left as it was: it is a convenience, not the user's work.
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);
void ClearRecentFiles();

}  // namespace qv4::ui
