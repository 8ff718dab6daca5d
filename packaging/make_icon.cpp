// Writes the program's icon for the desktop into the folder given: qv4.svg, and
// SIZExSIZE/qv4.png for every size given (in pixels). Run by the build; needs no display.
// Usage: make_icon FOLDER SIZE...
#include "ui/app_icon.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: make_icon FOLDER SIZE...\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QFile svg(folder + "/qv4.svg");
  const QByteArray text = qv4::ui::AppIconSvg().toUtf8();
  if (!svg.open(QIODevice::WriteOnly) || svg.write(text) != text.size() || !svg.flush()) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(svg.fileName()));
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLatin1(argv[i]).toInt(&ok);
    if (!ok || size < 1) {
      std::fprintf(stderr, "make_icon: %s is not a size in pixels\n", argv[i]);
      return 2;
    }
    const QString sized = QString("%1/%2x%2").arg(folder).arg(size);
    const QString png = sized + "/qv4.png";
    if (!QDir().mkpath(sized) || !qv4::ui::AppIconImage(size).save(png, "PNG")) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(png));
      return 1;
    }
  }
  return 0;
}
