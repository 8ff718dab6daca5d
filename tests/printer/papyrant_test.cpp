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

  ProgramRun Print(const QString& text, const QString& picture, const QString& header = "Turbine meter ") {
    return RunProgram(kPapyrant, {"--pdf", pdf_, "/f-" + text, "/f-" + picture, "/h-" + header});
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
