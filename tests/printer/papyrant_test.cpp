// The built Papyrant printing to PDF files as scripts run it: a real report and picture
// under the header, files in folders with blanks and quotes, files that cannot be loaded,
// and the short command lines.
#include "tests/printer/pdf_tools.h"
#include "tests/printer/qstring_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace qv4::testing {
namespace {

const QString kPapyrant = QStringLiteral(QV4_BINARY_DIR "/Papyrant");
const QString kReport = QStringLiteral(QV4_SOURCE_DIR "/tests/report/data/default_job.txt");

// A picture of the report picture's proportions, drawn as print resolution gives it.
QImage StandInPicture() {
  QImage picture(1500, 970, QImage::Format_RGB32);
  picture.fill(QColor(51, 204, 51));
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 3));
  painter.drawLine(750, 0, 750, 970);
  painter.drawLine(0, 485, 1500, 485);
  return picture;
}

class PapyrantPdf : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    folder_ = root_.filePath(QStringLiteral("it's a \"quoted\" $(folder)"));
    ASSERT_TRUE(QDir().mkpath(folder_));
    text_ = folder_ + "/report text.TMP";
    picture_ = folder_ + "/the picture.bmp";
    pdf_ = folder_ + "/printed report.pdf";
    ASSERT_TRUE(QFile::copy(kReport, text_));
    ASSERT_TRUE(StandInPicture().save(picture_, "BMP"));
  }

  ProgramRun Print(const QString& text, const QString& picture, const QString& header = "Turbine meter ",
                   int timeoutMs = 60000) {
    return RunProgram(kPapyrant, {"--pdf", pdf_, "/f-" + text, "/f-" + picture, "/h-" + header}, timeoutMs);
  }
  // A file of the given bytes in the test's folder.
  QString Made(const QString& name, const QByteArray& bytes) {
    const QString path = folder_ + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString Fifo(const QString& name) {
    const QString path = folder_ + "/" + name;
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
  }

  QTemporaryDir root_;
  QString folder_, text_, picture_, pdf_;
};

TEST_F(PapyrantPdf, PrintsTheReportPagesThenThePictureUnderTheHeader) {
  const ProgramRun run = Print(text_, picture_);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();

  // The report's form feed splits it in two sections, each shorter than a page.
  EXPECT_EQ(PdfInfo(pdf_, "Pages"), "3");
  EXPECT_EQ(PdfInfo(pdf_, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(PdfInfo(pdf_, "Title"), "Turbine meter");  // the header, trimmed
  const QStringList pages = PdfPageTexts(pdf_);
  ASSERT_EQ(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QString header = TrimmedLines(pages[i]).value(0);
    EXPECT_TRUE(header.contains("Turbine meter")) << header.toStdString();
    EXPECT_TRUE(header.endsWith(QString("Page %1 of 3").arg(i + 1))) << header.toStdString();
  }
  // Lines as long as the report's widest arrive whole, each on one printed line.
  const QStringList first = TrimmedLines(pages[0]);
  EXPECT_TRUE(first.contains(QString(100, u'_')));
  EXPECT_TRUE(first.contains("                  Speed at 50.0 actual ft3/min,2791.7 Hz, 27916.7 R.P.M."));
  EXPECT_TRUE(first.contains(" QV4 4.0.4.3"));
  EXPECT_FALSE(pages[0].contains("Detailed operation"));
  EXPECT_TRUE(pages[1].contains("Detailed operation"));
  EXPECT_TRUE(pages[1].contains("  Red       = overrange (meter damage)"));

  // The text in a monospace face (embedded), the header band in a proportional one.
  EXPECT_TRUE(RunProgram("pdffonts", {pdf_}).out.contains("Mono"));

  // The picture alone on the last page, kept whole and lossless, at 200 dots per inch
  // across the 7.5 inch printed width.
  const QList<PdfImage> images = PdfImages(pdf_);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].page, 3);
  EXPECT_EQ(images[0].width, 1500);
  EXPECT_EQ(images[0].height, 970);
  EXPECT_EQ(images[0].encoding, "image");
  EXPECT_EQ(images[0].ppi, 200);
}

TEST_F(PapyrantPdf, AFileThatCannotBeLoadedIsNamedAndNoPdfIsWritten) {
  const QString notAPicture = folder_ + "/not a picture.bmp";
  QFile(text_).copy(notAPicture);
  const struct {
    QString text, picture, named;
  } cases[] = {
      {folder_ + "/missing report.TMP", picture_, folder_ + "/missing report.TMP"},
      {text_, folder_ + "/missing picture.bmp", folder_ + "/missing picture.bmp"},
      {text_, notAPicture, notAPicture},
      {folder_, picture_, folder_},  // a folder is no text file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named.toStdString());
    const ProgramRun run = Print(c.text, c.picture);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("\"" + c.named + "\"")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf_));
  }
}

// Only regular files of a report's size are read: a device or a pipe named as a file is
// refused at once (a device never ends, a pipe waits for a writer), as is a file larger
// than any report, before anything is read.
TEST_F(PapyrantPdf, DevicesPipesAndHugeFilesAreRefusedAtOnce) {
  QFile huge(folder_ + "/huge report.TMP");
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(5 * 1024 * 1024));  // sparse: no disk used
  huge.close();
  QFile hugePicture(folder_ + "/huge picture.bmp");
  ASSERT_TRUE(hugePicture.open(QIODevice::WriteOnly) && hugePicture.resize(65 * 1024 * 1024));
  hugePicture.close();
  const QString device = "it is not a regular file (a device, a pipe or a socket)";
  const struct {
    QString text, picture, named, reason;
  } cases[] = {
      {"/dev/zero", picture_, "/dev/zero", device},
      {"/dev/urandom", picture_, "/dev/urandom", device},
      {Fifo("report pipe"), picture_, folder_ + "/report pipe", device},
      {text_, Fifo("picture pipe"), folder_ + "/picture pipe", device},
      {text_, "/dev/zero", "/dev/zero", device},
      {folder_, picture_, folder_, "it is a folder, not a file"},
      {huge.fileName(), picture_, huge.fileName(), "it holds 5242880 bytes, more than this program reads (4 MiB)"},
      {text_, hugePicture.fileName(), hugePicture.fileName(), "it holds 68157440 bytes, more than this program reads (64 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named.toStdString());
    const ProgramRun run = Print(c.text, c.picture, "Turbine meter", 10000);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("file \"" + c.named + "\": " + c.reason)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf_));
  }
}

// A text of endless pages (here 100,000 form feeds) is no report: it is refused before
// a page is printed.
TEST_F(PapyrantPdf, ATextOfEndlessPagesIsRefused) {
  const ProgramRun run = Print(Made("pages.TMP", QByteArray(100000, '\f')), picture_, "Turbine meter", 30000);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains("more than 1000 pages")) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf_));
}

// A picture cut short (its header promises more than the file holds) is named as damaged;
// the report text still prints, without a picture page, and the status says the
// document is not whole.
TEST_F(PapyrantPdf, ADamagedPictureIsNamedAndTheTextStillPrints) {
  QFile picture(picture_);
  ASSERT_TRUE(picture.open(QIODevice::ReadWrite));
  const qint64 whole = picture.size();
  ASSERT_TRUE(picture.resize(whole / 2));
  picture.close();
  const ProgramRun run = Print(text_, picture_);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains(QString("The picture file \"%1\" is damaged (its header gives %2 bytes, the file holds %3)")
                                   .arg(picture_)
                                   .arg(whole)
                                   .arg(whole / 2)))
      << run.err.toStdString();
  EXPECT_EQ(PdfInfo(pdf_, "Pages"), "2");
  EXPECT_TRUE(PdfImages(pdf_).isEmpty());
  EXPECT_TRUE(PdfPageTexts(pdf_).value(1).contains("Detailed operation"));
}

// The PDF is written whole or not at all: a PDF that cannot be written (here a disk
// that takes no more than 1 KiB from the program, or a pipe in place of the file)
// leaves what was there before.
TEST_F(PapyrantPdf, APdfThatCannotBeWrittenLeavesTheEarlierFile) {
  Made("printed report.pdf", "the earlier PDF");
  const ProgramRun full = RunProgram("bash", {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", kPapyrant, "--pdf",
                                              pdf_, "/f-" + text_, "/f-" + picture_, "/h-Turbine meter"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(full.err.contains("cannot write the PDF file \"" + pdf_ + "\"")) << full.err.toStdString();
  QFile earlier(pdf_);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), "the earlier PDF");

  pdf_ = Fifo("pipe.pdf");
  const ProgramRun pipe = Print(text_, picture_, "Turbine meter", 10000);
  EXPECT_EQ(pipe.status, 1);
  EXPECT_TRUE(pipe.err.contains("cannot write the PDF file \"" + pdf_ + "\": is not a regular file")) << pipe.err.toStdString();
  struct stat st {};
  EXPECT_TRUE(::stat(QFile::encodeName(pdf_).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// Names and options are quoted with their control characters escaped: no message steers
// the terminal.
TEST_F(PapyrantPdf, MessagesEscapeWhatTheyQuote) {
  const QString noFolder = folder_ + "/no folder\a/report.pdf";
  const struct {
    QStringList arguments;
    int status;
    QString shown;
  } cases[] = {
      {{"--pdf", pdf_, "/f-" + folder_ + "/missing\x1B[2J.TMP", "/f-" + picture_, "/h-x"},
       1,
       "Cannot load the text file \"" + folder_ + "/missing\\x1B[2J.TMP\""},
      {{"--\x1B[5m", "/f-" + text_, "/f-" + picture_, "/h-x"}, 2, "unknown option \"--\\x1B[5m\""},
      {{"--pdf", noFolder, "/f-" + text_, "/f-" + picture_, "/h-x"},
       1,
       "cannot write the PDF file \"" + folder_ + "/no folder\\x07/report.pdf\": No such file"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(kPapyrant, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.shown.toStdString();
    EXPECT_TRUE(run.err.contains(c.shown)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QChar(0x1B)) || run.err.contains(QChar(0x07))) << run.err.toStdString();
  }
}

TEST_F(PapyrantPdf, ShortCommandLinesEndAtOnce) {
  // Without --pdf, fewer than two arguments end the program before it needs a display.
  EXPECT_EQ(RunProgram(kPapyrant, {}).status, 0);
  EXPECT_EQ(RunProgram(kPapyrant, {"/f-" + text_}).status, 0);
  // A script asking for a PDF hears why there is none.
  ProgramRun run = RunProgram(kPapyrant, {"--pdf", pdf_, "/f-" + text_});
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(run.err.isEmpty());
  run = RunProgram(kPapyrant, {"--pdf", pdf_, text_, picture_});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.contains("/f-TEXTFILE /f-PICTUREFILE /h-HEADER"));
  EXPECT_FALSE(QFile::exists(pdf_));

  run = RunProgram(kPapyrant, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.contains("--pdf OUT.pdf"));
}

}  // namespace
}  // namespace qv4::testing
