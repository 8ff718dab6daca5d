// Papyrant's check of a picture file's header against its size: every whole bitmap
// passes, whatever its depth, width padding and row order; one cut short does not.
#include "printer/document.h"
#include "tests/printer/qstring_print.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace papyrant {
namespace {

QByteArray Saved(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A bitmap written by the program's own writer, of an odd width so that rows are padded.
QByteArray Bitmap(QImage::Format format, int width = 13, int height = 7) {
  QImage image(width, height, format);
  image.fill(Qt::white);
  if (format == QImage::Format_Indexed8) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return Saved(image, "BMP");
}

// The same bitmap with its rows stored top-down: a negative height in its header.
QByteArray TopDown(QByteArray bitmap) {
  const qint32 height = -7;
  bitmap.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&height), 4));
  return bitmap;
}

TEST(PictureHeader, WholeBitmapsPassAndCutOnesAreDamaged) {
  const QByteArray bitmaps[] = {Bitmap(QImage::Format_Mono),       Bitmap(QImage::Format_Indexed8),
                                Bitmap(QImage::Format_RGB32),      Bitmap(QImage::Format_ARGB32),
                                Bitmap(QImage::Format_RGB32, 1500, 970), TopDown(Bitmap(QImage::Format_RGB32))};
  for (const QByteArray& whole : bitmaps) {
    SCOPED_TRACE(whole.size());
    EXPECT_EQ(DamagedPictureProblem(whole.left(64), whole.size()), "");
    EXPECT_EQ(DamagedPictureProblem(whole.left(64), whole.size() + 100), "");  // bytes to spare are no harm
    EXPECT_EQ(DamagedPictureProblem(whole.left(64), whole.size() - 1),
              QString("its header gives %1 bytes, the file holds %2").arg(whole.size()).arg(whole.size() - 1));
  }
  // Cut inside its headers, and a header of impossible rows.
  const QByteArray bitmap = Bitmap(QImage::Format_RGB32);
  EXPECT_NE(DamagedPictureProblem(bitmap.left(10), 10), "");
  EXPECT_NE(DamagedPictureProblem(bitmap.left(30), 30), "");
  QByteArray endless = bitmap;
  endless.replace(18, 8, QByteArray(8, '\x7F'));  // width and height near the largest integer
  EXPECT_NE(DamagedPictureProblem(endless.left(64), endless.size()), "");
  // Other formats state no size in their header: their reader checks them.
  const QByteArray png = Saved(QImage(13, 7, QImage::Format_RGB32), "PNG");
  EXPECT_EQ(DamagedPictureProblem(png.left(64), png.size() / 2), "");
}

}  // namespace
}  // namespace papyrant
