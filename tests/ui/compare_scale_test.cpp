// The Compare window at a desktop scale of 200 % on a screen of 1600 x 900 pixels: it
// fits the screen's free area with its buttons on the screen, its table scrolls inside,
// and Escape closes it. (The scale is set before the application starts.)
#include "page_driver.h"

#include "sizing/sizing_state.h"
#include "ui/compare_view.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t { kCompare = 695 };

}  // namespace

class CompareScaleTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  CompareScaleTest() : PageTestFixture(2) {}

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void compareFitsASmallScreenAtTwiceTheScale_data() {
    QTest::addColumn<bool>("ultrasonic");  // the family with the most sizes
    QTest::newRow("turbine") << false;
    QTest::newRow("ultrasonic") << true;
  }
  void compareFitsASmallScreenAtTwiceTheScale() {
    QFETCH(bool, ultrasonic);
    SetMeterFamily(ultrasonic);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    Page* page = OpenPage();
    Click(page, kCompare);
    auto* view = dynamic_cast<CompareView*>(page->findChild<QWidget*>(kCompareViewName));
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const QRect room = view->screen()->availableGeometry();
    QVERIFY2(room.contains(view->frameGeometry()),
             qPrintable(QString("%1 x %2 at %3, %4").arg(view->frameGeometry().width()).arg(view->frameGeometry().height())
                            .arg(view->frameGeometry().x()).arg(view->frameGeometry().y())));
    for (QPushButton* button : view->findChildren<QPushButton*>())
      QVERIFY2(room.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())), qPrintable(button->text()));
    // The columns are wider than the screen: the table scrolls.
    QVERIFY(view->table()->horizontalScrollBar()->maximum() > 0);
    QTest::keyClick(view->table(), Qt::Key_Escape);
    QTRY_VERIFY(page->findChild<QWidget*>(kCompareViewName) == nullptr);
  }
};

int main(int argc, char** argv) {
  // A screen of 1600 x 900 pixels shown at 200 %: 800 x 450 in the window's units.
  QTemporaryDir dir;
  const QString config = QDir(dir.path()).filePath("screen.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  file.write(R"({"screens":[{"name":"S","x":0,"y":0,"width":1600,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", "2");
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  CompareScaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "compare_scale_test.moc"
