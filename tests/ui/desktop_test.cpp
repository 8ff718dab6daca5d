// What the desktop gets from the program: the icon, painted and as SVG, and the help
// topics found both beside the program (the build folder) and in the installed layout.
#include "ui/app_icon.h"
#include "ui/help.h"

#include <QColor>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace qv4::ui;

namespace {

// Points of the icon, in its 256 units, and the colour there.
struct IconPoint {
  QPoint at;
  QRgb colour;
  const char* what;
};
const IconPoint kIconPoints[] = {
    {{20, 128}, 0xFF173B63, "badge"},
    {{120, 150}, 0xFF33CC33, "normal velocity inside the range: green"},
    {{200, 60}, 0xFF777777, "normal velocity outside the range: dark grey"},
    {{175, 175}, 0xFFFFFF00, "high velocity inside the range: yellow"},
    {{195, 196}, 0xFFFF3333, "too fast inside the range: red"},
    {{72, 78}, 0xFFFF9999, "too slow inside the range: pink"},
    {{210, 212}, 0xFFEEEEEE, "too fast, outside the range: lightest grey"},
    {{60, 45}, 0xFFDDDDDD, "too slow, outside the range: light grey"},
    {{146, 128}, 0xFF000000, "the crosshair's centre"},
};

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

private slots:
  void helpIsFoundBesideTheProgramOrInTheInstalledData_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder") << QStringList{"build/help"} << "build"
                                  << "build/help";
    QTest::newRow("installed") << QStringList{"usr/libexec/qv4", "usr/share/qv4/help"} << "usr/libexec/qv4"
                               << "usr/share/qv4/help";
    QTest::newRow("beside comes first") << QStringList{"usr/libexec/qv4/help", "usr/share/qv4/help"}
                                        << "usr/libexec/qv4"
                                        << "usr/libexec/qv4/help";
    QTest::newRow("none: beside, named in the note") << QStringList{"usr/libexec/qv4"} << "usr/libexec/qv4"
                                                     << "usr/libexec/qv4/help";
  }
  void helpIsFoundBesideTheProgramOrInTheInstalledData() {
    QFETCH(QStringList, folders);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& folder : folders) QVERIFY(QDir(root.path()).mkpath(folder));
    QCOMPARE(HelpFolderFor(root.filePath(program)), root.filePath(expected));
  }

  void iconIsTheEnvelopeMapOnTheBadge() {
    for (const int pixels : {256, 1024}) {
      const QImage icon = AppIconImage(pixels);
      QCOMPARE(icon.size(), QSize(pixels, pixels));
      QCOMPARE(qAlpha(icon.pixel(1, 1)), 0);  // the corner outside the rounded badge
      const int scale = pixels / kAppIconUnits;
      for (const IconPoint& p : kIconPoints)
        QVERIFY2(icon.pixel(p.at * scale) == p.colour,
                 qPrintable(QStringLiteral("%1 px, %2: %3").arg(pixels).arg(p.what).arg(icon.pixel(p.at * scale), 8, 16)));
    }
  }

  void svgIconIsTheSameDrawing() {
    QXmlStreamReader svg(AppIconSvg());
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QStringLiteral("svg"));
    QCOMPARE(svg.attributes().value("viewBox"), QStringLiteral("0 0 256 256"));
    QSet<QString> colours;
    int clipped = 0;  // shapes inside the clip group (the map inside the desired range)
    int depth = 0;
    while (!svg.atEnd()) {
      svg.readNext();
      if (svg.isStartElement()) {
        for (const char* paint : {"fill", "stroke"})
          if (svg.attributes().hasAttribute(paint)) colours.insert(svg.attributes().value(paint).toString());
        if (svg.name() == QStringLiteral("g") && svg.attributes().hasAttribute("clip-path")) depth = 1;
        else if (depth > 0 && svg.name() == QStringLiteral("polygon")) ++clipped;
      } else if (svg.isEndElement() && svg.name() == QStringLiteral("g")) {
        depth = 0;
      }
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(clipped, 5);  // every regime drawn in colour inside the range
    for (const IconPoint& p : kIconPoints)
      QVERIFY2(colours.contains(QColor::fromRgb(p.colour).name()), p.what);
  }
};

QTEST_GUILESS_MAIN(DesktopTest)

#include "desktop_test.moc"
