// Running programs with an argument vector, and reading PDF files through poppler's
// command-line tools (pdfinfo, pdftotext, pdfimages), for the printing tests.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qv4::testing {

struct ProgramRun {
  int status = -1;  // exit status; -1 when the program did not start or end normally
  QString out;
  QString err;
};

inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
  QProcess process;
  process.start(program, arguments);
  ProgramRun run;
  if (!process.waitForStarted(timeoutMs) || !process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  return run;
}

// A field of pdfinfo ("Pages", "Title"), empty when absent.
inline QString PdfInfo(const QString& pdf, const QString& field) {
  const QRegularExpression line("^" + QRegularExpression::escape(field) + ":\\s*(.*)$",
                                QRegularExpression::MultilineOption);
  return line.match(RunProgram("pdfinfo", {pdf}).out).captured(1);  // trailing blanks kept
}

// The text of each page, laid out as printed (pdftotext -layout).
inline QStringList PdfPageTexts(const QString& pdf) {
  QStringList pages = RunProgram("pdftotext", {"-layout", pdf, "-"}).out.split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The lines of a page's text with their trailing blanks removed.
inline QStringList TrimmedLines(const QString& page) {
  QStringList lines = page.split(u'\n');
  for (QString& line : lines) {
    while (line.endsWith(u' ')) line.chop(1);
  }
  return lines;
}

// One row of pdfimages -list per image: page, width, height, encoding, x-ppi.
struct PdfImage {
  int page = 0;
  int width = 0;
  int height = 0;
  QString encoding;
  int ppi = 0;
};
inline QList<PdfImage> PdfImages(const QString& pdf) {
  QList<PdfImage> images;
  const QStringList lines = RunProgram("pdfimages", {"-list", pdf}).out.split(u'\n');
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
    if (f.size() < 13) continue;
    images.append({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[8], f[12].toInt()});
  }
  return images;
}

}  // namespace qv4::testing
