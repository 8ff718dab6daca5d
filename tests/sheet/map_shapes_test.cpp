// The envelope map in a PDF: drawn as shapes of its colours it renders back, at its own
// resolution, as the picture it was (but for the smoothing of its edges), with no picture
// in the file; a map of many colours goes in as the picture itself.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "sheet/data_sheet_pdf.h"
#include "tests/cli/run_cli.h"

namespace qv4::testing {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) { return CommandOutput(command); }

class MapShapesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "sheet_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
  }
  void SetUp() override {
    folder_ = fs::path(QV4_BINARY_DIR) / "map-shapes-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  // The map on a page of its own size at 300 dots per inch; the path of the PDF.
  std::string Print(const QImage& map) const {
    const std::string path = (folder_ / "map.pdf").string();
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(map.width() / 300.0, map.height() / 300.0), QPageSize::Inch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    sheet::DrawMap(painter, QRectF(0, 0, map.width(), map.height()), map);
    painter.end();
    return path;
  }
  // The page rendered back at 300 dots per inch.
  QImage Render(const std::string& pdf) const {
    const std::string png = (folder_ / "back").string();
    Output("pdftoppm -r 300 -png -singlefile " + ShellQuote(pdf) + " " + ShellQuote(png));
    return QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
  }
  int Pictures(const std::string& pdf) const {
    int rows = 0;
    for (std::size_t at = 0; (at = Output("pdfimages -list " + ShellQuote(pdf)).find(" image ", at)) != std::string::npos; ++at)
      ++rows;
    return rows;
  }

  fs::path folder_;
};

TEST_F(MapShapesTest, ShapesRenderBackAsTheMap) {
  // Regions as the envelope has them: a slanted edge, a curve, a band, white left over.
  QImage map(600, 450, QImage::Format_RGB32);
  const QRgb green = qRgb(50, 204, 50), grey = qRgb(119, 119, 119), light = qRgb(190, 190, 190), red = qRgb(235, 60, 60);
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      QRgb c = qRgb(255, 255, 255);
      if (y > 300 - x / 3) c = grey;
      if (y > 330 - x / 3 && y < 360 - x / 4) c = light;
      if (std::hypot(x - 300, y - 150) < 90) c = green;
      if (x > 520 && y < 60) c = red;
      map.setPixel(x, y, c);
    }
  }
  const std::string pdf = Print(map);
  EXPECT_EQ(Pictures(pdf), 0);
  const QImage back = Render(pdf);
  ASSERT_EQ(back.size(), map.size());
  int off = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      const QRgb a = map.pixel(x, y), b = back.pixel(x, y);
      off += std::abs(qRed(a) - qRed(b)) > 4 || std::abs(qGreen(a) - qGreen(b)) > 4 || std::abs(qBlue(a) - qBlue(b)) > 4;
    }
  // Only the edges' pixels may be smoothed: about 2,000 of the 270,000.
  EXPECT_LT(off, 3000);
  EXPECT_EQ(back.pixel(300, 150), green);
  EXPECT_EQ(back.pixel(590, 10), red);
  EXPECT_EQ(back.pixel(590, 440), grey);
  EXPECT_EQ(back.pixel(10, 10), qRgb(255, 255, 255));
}

TEST_F(MapShapesTest, AMapOfManyColoursIsThePictureItself) {
  QImage map(300, 150, QImage::Format_RGB32);
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) map.setPixel(x, y, qRgb(x % 256, y, 128));
  EXPECT_EQ(Pictures(Print(map)), 1);
}

}  // namespace
}  // namespace qv4::testing
