#include "ui/recent_files.h"

#include "files/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

namespace qv4::ui {

namespace {

QString StateFolder() {
  // A relative XDG_STATE_HOME is invalid and is ignored, as the base-directory rules say.
  const QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
  if (!state.isEmpty() && QDir::isAbsolutePath(state)) return state;
  return QDir::home().filePath(QStringLiteral(".local/state"));
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void Store(const QStringList& paths) {
  const QString file = RecentFilesPath();
  QDir().mkpath(QFileInfo(file).absolutePath());
  WriteFileAtomically(QFile::encodeName(file).toStdString(), [&](std::ostream& out) {
    for (const QString& path : paths) {
      const QByteArray bytes = QFile::encodeName(path);
      out.write(bytes.constData(), bytes.size());
      out.put('\n');
    }
    return bool(out);
  });
}

}  // namespace

QString RecentFilesPath() { return QDir(StateFolder()).filePath(QStringLiteral("QV4/recent-files")); }

QStringList RecentFiles() {
  QFile file(RecentFilesPath());
  QStringList paths;
  if (!file.open(QIODevice::ReadOnly)) return paths;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString path = QFile::decodeName(line);
    if (QDir::isAbsolutePath(path) && !paths.contains(path)) paths << path;
    if (paths.size() == kRecentFileCount) break;
  }
  return paths;
}

void AddRecentFile(const QString& path) {
  const QString absolute = Absolute(path);
  if (absolute.contains(QLatin1Char('\n'))) return;  // a name the one-line list cannot hold
  QStringList paths = RecentFiles();
  paths.removeAll(absolute);
  paths.prepend(absolute);
  Store(paths.mid(0, kRecentFileCount));
}

void RemoveRecentFile(const QString& path) {
  QStringList paths = RecentFiles();
  if (paths.removeAll(Absolute(path)) > 0) Store(paths);
}

void ClearRecentFiles() { Store({}); }

}  // namespace qv4::ui
