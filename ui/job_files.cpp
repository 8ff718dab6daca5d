#include "ui/job_files.h"

#include "ui/dialogs.h"

#include "files/atomic_write.h"
#include "files/sizing_file.h"
#include "values/text.h"
#include "report/report.h"

#include <QBuffer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace qv4::ui {

namespace {

// The outcome of a writer: its own reason where it gives one, otherwise the system's
// error number as it stood right after the writer returned.
template <typename Result>
WriteOutcome OutcomeOf(const Result& result, int error) {
  if (result) return {};
  WriteOutcome outcome{false, {}};
  if constexpr (requires { result.reason; }) outcome.reason = QString::fromStdString(result.reason);
  if (outcome.reason.isEmpty())
    outcome.reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("the file could not be written");
  return outcome;
}

// Runs a writer with the system's error number cleared first.
template <typename Writer>
WriteOutcome Run(const Writer& writer) {
  errno = 0;
  const auto result = writer();
  return OutcomeOf(result, errno);
}

std::string FileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QByteArray BitmapBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (picture.isNull() || !picture.save(&buffer, "BMP")) return {};
  return bytes;
}

WriteOutcome WritePictureFile(const QString& path, const QImage& picture) {
  const QByteArray bytes = BitmapBytes(picture);
  if (bytes.isEmpty()) return {false, QStringLiteral("the picture could not be encoded")};
  return Run([&] {
    return WriteFileAtomically(FileName(path), [&](std::ostream& out) {
      out.write(bytes.constData(), bytes.size());
      return bool(out);
    });
  });
}

WriteOutcome WriteCsvFile(const QString& path, const QString& pictureName) {
  const std::string picture = pictureName.toStdString();
  return Run([&] {
    return WriteFileAtomically(FileName(path), [&](std::ostream& out) {
      WriteReport(ReportMode::Csv, picture, out);
      return bool(out);
    });
  });
}

WriteOutcome WriteJobFile(const QString& path) {
  return Run([&] { return SaveSizingFile(FileName(path)); });
}

void ReportWriteFailures(const std::vector<FailedWrite>& failures) {
  if (failures.empty()) return;
  QString text;
  for (const FailedWrite& failed : failures)
    text += QStringLiteral("The file %1 could not be written: %2.\n")
                .arg(QString::fromStdString(QuotedText(failed.path.toStdString(), kWholeText)), failed.outcome.reason);
  text += failures.size() == 1 ? QStringLiteral("The job is still open, and an earlier file of that name is unchanged.")
                               : QStringLiteral("The job is still open, and earlier files of those names are unchanged.");
  MessageBox(MsgKind::Error, text);
}

void ReportWriteFailure(const QString& path, const WriteOutcome& outcome) { ReportWriteFailures({{path, outcome}}); }

}  // namespace qv4::ui
