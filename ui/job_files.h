// Writing the job's files from the window: pictures as BMP files, the CSV report and the
// sizing file. Each goes through the files module's atomic writer, so a file that cannot
// be written (a read-only folder, a full disk) leaves any earlier file of its name whole;
// the failure comes back with the system's reason, and ReportWriteFailure tells the user.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace qv4::ui {

struct WriteOutcome {
  bool ok = true;
  QString reason;  // why the file could not be written ("Permission denied", ...)
  explicit operator bool() const { return ok; }
};

// A picture in the BMP format; empty when it cannot be encoded.
QByteArray BitmapBytes(const QImage& picture);

WriteOutcome WritePictureFile(const QString& path, const QImage& picture);
// The report in CSV form, naming the picture written beside it.
WriteOutcome WriteCsvFile(const QString& path, const QString& pictureName);
// The sizing file; the job's revision rises when it was written.
WriteOutcome WriteJobFile(const QString& path);

// A file that could not be written, and why.
struct FailedWrite {
  QString path;
  WriteOutcome outcome;
};

// The error box for files that could not be written: each file with its reason, and
// that the job and any earlier files of those names are as they were.
void ReportWriteFailures(const std::vector<FailedWrite>& failures);
void ReportWriteFailure(const QString& path, const WriteOutcome& outcome);

}  // namespace qv4::ui
