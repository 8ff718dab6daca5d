// The job as the user's document: the sizing file it was opened from or last saved to,
// whether it has changed since, and the actions that start, open and save a job.
//
// What counts as a change is decided by the saved form itself: the sizing file text
// the writer makes of the job now is compared with the text it made when the job was
// last opened, saved or started. Whatever would change the saved file is a change, an
// edit undone by hand is none, and no page has to report its edits; what the file does
// not hold (the page shown, a zoom of the map) never is.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace qv4::ui {

// The job's sizing file text, as a save would write it now.
std::string JobSavedForm();
// The file of the job; empty for a job that has none yet.
QString JobFilePath();
bool JobHasUnsavedChanges();
// From now on the job as it is counts as unchanged, kept in path (empty: in no file).
// The values the pages work out from the job are brought up to date first.
void MarkJobUnchanged(const QString& path);

// The folder the file dialogs start in (the home folder before one was ever chosen),
// and the one the user chose last.
QString LastFolder();
void SetLastFolder(const QString& folder);

// Whether a path names a sizing file: its extension is "QV4size" in any letter case.
bool IsSizingFileName(const QString& path);

// Before the job is replaced or the window closes: when the job has unsaved changes,
// asks "Save changes to <file>?" and saves on Save. True when the caller may go on
// (nothing to save, saved, or discarded); false on Cancel or when the save did not
// happen.
bool SettleUnsavedChanges(QWidget* parent);

// The job actions of the window. Each first commits the entry being typed; those that
// replace the job ask about its unsaved changes first. Each answers whether it went
// ahead. After a new or opened job, the page shown is refreshed.
bool NewJobAction(QWidget* parent);
bool OpenJobAction(QWidget* parent);                           // asks for the file
bool OpenJobFileAction(QWidget* parent, const QString& path);  // a recent or dropped file
// Saving writes the sizing file with the CSV report and the picture beside it (with no
// meter chosen: the fractal picture, and a note that no meter is selected), once the
// client data are filled in.
bool SaveJobAction(QWidget* parent);    // into the job's file; as "Save as" when it has none
bool SaveJobAsAction(QWidget* parent);  // asks where, proposing the job's file or a new name
// Writes the data sheet where the user chooses, on the paper of the preferences, its
// envelope at the temperature the Graph page shows; its footers name the job's file.
bool SaveDataSheetAction(QWidget* parent);

}  // namespace qv4::ui
