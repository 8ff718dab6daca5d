// Writes the program's icon for the desktop: qv4.svg and a 256-pixel qv4.png in the
// folder given. Run by the build; needs no display.
#include "ui/app_icon.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_icon FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QFile svg(folder + "/qv4.svg");
  const QByteArray text = qv4::ui::AppIconSvg().toUtf8();
  if (!svg.open(QIODevice::WriteOnly) || svg.write(text) != text.size() || !svg.flush()) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(svg.fileName()));
    return 1;
  }
  const QString png = folder + "/qv4.png";
  if (!qv4::ui::AppIconImage(256).save(png, "PNG")) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(png));
    return 1;
  }
  return 0;
}
