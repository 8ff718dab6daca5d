// The Graph page driven as a user drives it: the title on its first painting, the map
// of a fixed job at chosen pixels, the crosshair a click places and the crosshair put
// back from typed values, cold and hot, zoom and pan on the map and on the fractal,
// "r", the hot zones at any page size, the click that puts the title away, the
// tooltips, and repaints that must not zoom or pan again.
#include "graph_jobs.h"
#include "page_driver.h"

#include "ui/graph_page.h"
#include "ui/help.h"

#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QMouseEvent>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

// A mouse click as the user makes it: press and release at a page pixel.
void ClickAt(QWidget* page, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QTest::mouseClick(page, Qt::LeftButton, keys, at);
}

}  // namespace

class GraphPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  GraphPageTest() : PageTestFixture(3) {}

private:
  // The Graph page opened and past its title (painted once, then put away by the next painting).
  GraphPage* Graph() {
    auto* page = static_cast<GraphPage*>(OpenPage());
    page->grab();
    page->grab();
    return page;
  }

private slots:
  void initTestCase() {
    InitSizing();
    SetHelpFolder(QV4_BINARY_DIR "/help");
  }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void firstPaintingShowsTheTitleThenTheMap() {
    auto* page = static_cast<GraphPage*>(OpenPage());
    page->ShowTitle();
    const QImage title = page->grab().toImage();
    QVERIFY(!page->titlePending());
    QCOMPARE(title.pixelColor(60, 50), QColor(0x17, 0x3B, 0x63));  // the product-name badge
    const int renders = page->mapRenders();
    const QImage map = page->grab().toImage();
    QCOMPARE(page->mapRenders(), renders + 1);
    QVERIFY(map != title);
  }

  void mapOfAFixedJobAtChosenPixels() {
    WideJob();
    GraphPage* page = Graph();
    const QImage map = page->mapPicture();
    QCOMPARE(map.size(), page->size());
    const EnvelopeScene scene = JobEnvelopeScene(TemperatureChoice::Crosshair);
    const PlotGrid grid = GridOf(page->envelopeView(), map.size());
    // For each regime, inside the range and outside it, a pixel of the map where
    // ClassifyPoint finds it: the page has its colour there.
    int checked = 0;
    for (FlowRegime regime : {FlowRegime::NoVelocity, FlowRegime::NormalVelocity, FlowRegime::HighVelocity,
                              FlowRegime::WreckVelocity, FlowRegime::LowDensity})
      for (bool inside : {true, false}) {
        std::optional<QPoint> found;
        for (int j = 3; j < map.height() && !found; j += 7)
          for (int i = 3; i < map.width() && !found; i += 7) {
            const double qb = grid.X(i), p = grid.Y(j);
            const bool in = scene.qbMin <= qb && qb <= scene.qbMax && scene.pfMin <= p && p <= scene.pfMax;
            if (in == inside && ClassifyPoint(scene.meter, qb, p, scene.temperature) == regime) found = QPoint(i, j);
          }
        if (!found) continue;  // this job has no such point
        QCOMPARE(map.pixel(*found), EnvelopeColour(regime, inside));
        ++checked;
      }
    QVERIFY2(checked >= 8, qPrintable(QString::number(checked)));
    // The page shows the map beside its texts.
    const QImage shown = page->grab().toImage();
    QCOMPARE(shown.pixel(300, 250), map.pixel(300, 250));
  }

  void clickPlacesTheCrosshairAndTypedValuesMoveIt() {
    GraphPage* page = Graph();
    const int renders = page->mapRenders();
    ClickAt(page, QPoint(300, 200));
    const SizingState& s = Job();
    const PlotValue at = PixelToValue(page->envelopeView(), page->size(), QPointF(300, 200));
    QCOMPARE(uDVgetMKS(s.DV_Qb), at.x);
    QCOMPARE(uDVgetMKS(s.DV_Pf), at.y);
    QCOMPARE(page->crosshair(), QPoint(300, 200));
    QCOMPARE(page->selector(), TemperatureChoice::Crosshair);
    page->grab();
    QCOMPARE(page->mapRenders(), renders);  // the map stays; only the crosshair moved
    // Values typed elsewhere move the crosshair back to their pixel.
    uDVsetMKS(at.x / 2, Job().DV_Qb);
    uDVsetMKS(at.y / 2, Job().DV_Pf);
    RecomputeCrosshair();
    QCOMPARE(page->crosshair(), ValueToPixel(page->envelopeView(), page->size(), at.x / 2, at.y / 2));
    QVERIFY((page->crosshair() - QPoint(150, page->height() - (page->height() - 200) / 2)).manhattanLength() <= 2);
    // Zoomed in at the origin the map shows black below zero; a click there puts the
    // crosshair at zero flow and pressure, never below.
    ClickAt(page, QPoint(3, page->height() - 3), Qt::ControlModifier);
    QVERIFY(page->envelopeView().xmin < 0 && page->envelopeView().ymin < 0);
    ClickAt(page, QPoint(3, page->height() - 3));
    QCOMPARE(uDVgetMKS(Job().DV_Qb), 0.0);
    QCOMPARE(uDVgetMKS(Job().DV_Pf), 0.0);
    QCOMPARE(page->crosshair(), ValueToPixel(page->envelopeView(), page->size(), 0.0, 0.0));
    QVERIFY(messages_.empty());
  }

  void coldAndHotRecolourTheMap_data() {
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("choice");
    QTest::newRow("cold") << int(GraphZone::Cold) << int(TemperatureChoice::Cold);
    QTest::newRow("hot") << int(GraphZone::Hot) << int(TemperatureChoice::Hot);
  }
  void coldAndHotRecolourTheMap() {
    QFETCH(int, zone);
    QFETCH(int, choice);
    WideJob();
    GraphPage* page = Graph();
    const QImage before = page->mapPicture();
    ClickAt(page, GraphZoneRect(GraphZone(zone), page->size()).center());
    page->grab();
    const SizingState& s = Job();
    QCOMPARE(page->selector(), TemperatureChoice(choice));
    QCOMPARE(uDVgetMKS(s.DV_Tf), uDVgetMKS(TemperatureChoice(choice) == TemperatureChoice::Cold ? s.DV_Tfmin : s.DV_Tfmax));
    QImage expected(page->mapPicture().size(), QImage::Format_RGB32);
    PlotEnvelope(expected, page->envelopeView(), JobEnvelopeScene(TemperatureChoice(choice)));
    QCOMPARE(page->mapPicture(), expected);
    QVERIFY(page->mapPicture() != before);
    // Auto select puts the crosshair at the hot end; the map stays at the temperature
    // chosen, and its caption says which.
    AutoSize();
    page->grab();
    QCOMPARE(page->selector(), TemperatureChoice(choice));
    const DVal drawn = TemperatureChoice(choice) == TemperatureChoice::Cold ? s.DV_Tfmin : s.DV_Tfmax;
    const QString at = QString(" at %1 %2").arg(QString::fromStdString(uDVgetValStr(drawn)),
                                                 QString::fromStdString(uDVgetUnits(drawn)));
    QVERIFY2(page->pictureTexts().caption.endsWith(at), qPrintable(page->pictureTexts().caption));
  }

  void mapZoomsAndPansOnceAndRepaintsDoNotAgain() {
    GraphPage* page = Graph();
    const PlotView base = page->envelopeView();
    ClickAt(page, QPoint(320, 150), Qt::ControlModifier);
    QCOMPARE(page->envelopeView().level, 1);
    QCOMPARE(page->envelopeView().xmax - page->envelopeView().xmin, (base.xmax - base.xmin) / 2);
    page->grab();
    const PlotView zoomed = page->envelopeView();
    const int renders = page->mapRenders();
    // Exposes and a resize draw the same view again, without zooming.
    page->repaint();
    page->grab();
    page->resize(page->size() + QSize(0, 1));
    page->grab();
    QVERIFY(page->envelopeView().SameRegion(zoomed));
    QCOMPARE(page->envelopeView().level, 1);
    QCOMPARE(page->mapRenders(), renders + 1);  // redrawn once, at the new size
    // Panning towards the origin stops at zero flow and pressure.
    for (int k = 0; k < 4; ++k) ClickAt(page, QPoint(2, page->height() - 2), Qt::ShiftModifier);
    QCOMPARE(page->envelopeView().xmin, 0.0);
    QCOMPARE(page->envelopeView().ymin, 0.0);
    QCOMPARE(page->envelopeView().level, 1);
    // Showing the page again returns to the base view.
    Reshow();
    QVERIFY(page->envelopeView().SameRegion(base));
  }

  void fractalZoomsInAndOutAndRReturnsToItsDefaults() {
    SetMeterFamily(false);  // no meter: the fractal
    GraphPage* page = Graph();
    page->FinishFractal();
    const PlotView base = FractalView();
    QVERIFY(page->fractalView().SameRegion(base));
    QTRY_VERIFY(!page->fractalBusy());
    const PlotValue point = PixelToValue(page->fractalView(), page->size(), QPointF(200, 150));
    ClickAt(page, QPoint(200, 150), Qt::ControlModifier);
    QCOMPARE(page->fractalView().level, 1);
    QCOMPARE(page->fractalView().xmax - page->fractalView().xmin, (base.xmax - base.xmin) / 2);
    QCOMPARE((page->fractalView().xmin + page->fractalView().xmax) / 2, point.x);
    QCOMPARE(Job().meter, kNoMeter);  // a click on the fractal leaves the job alone
    // Repaints and a return to the tab keep the view and draw nothing new.
    page->grab();
    page->FinishFractal();
    const int renders = page->fractalRenders();
    page->repaint();
    Reshow();
    page->grab();
    QCOMPARE(page->fractalView().level, 1);
    QCOMPARE(page->fractalRenders(), renders);
    // Shift-Control zooms out around the click: back at level 0, the base region.
    ClickAt(page, QPoint(200, 150), Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(page->fractalView().level, 0);
    QVERIFY(page->fractalView().SameRegion(base));
    // "r" after a zoom returns to the defaults.
    ClickAt(page, QPoint(100, 100), Qt::ControlModifier);
    ClickAt(page, QPoint(100, 100), Qt::ControlModifier);
    QCOMPARE(page->fractalView().level, 2);
    QTest::keyClick(page, 'r');
    QVERIFY(page->fractalView().SameRegion(base));
    QCOMPARE(page->fractalView().level, 0);
    page->grab();
    page->FinishFractal();
    QImage expected(page->fractalPicture().size(), QImage::Format_RGB32);
    PlotFractal(expected, base, 1);
    QCOMPARE(page->fractalPicture(), expected);
  }

  // The first click in a session puts the title away: it moves no crosshair and
  // changes no operating point; the next click does.
  void theClickThatPutsTheTitleAwayMovesNothing() {
    auto* page = static_cast<GraphPage*>(OpenPage());
    page->ShowTitle();
    page->repaint();
    QVERIFY(page->titleShown());
    const SizingState& s = Job();
    const double qb = uDVgetMKS(s.DV_Qb), pf = uDVgetMKS(s.DV_Pf);
    const QPoint crosshair = page->crosshair();
    ClickAt(page, QPoint(300, 200));
    QCOMPARE(uDVgetMKS(s.DV_Qb), qb);
    QCOMPARE(uDVgetMKS(s.DV_Pf), pf);
    QCOMPARE(page->crosshair(), crosshair);
    QVERIFY(!page->titleShown());
    QVERIFY(!page->grab().toImage().isNull());
    ClickAt(page, QPoint(300, 200));
    QCOMPARE(page->crosshair(), QPoint(300, 200));
    QVERIFY(uDVgetMKS(s.DV_Qb) != qb);
  }

  // The buttons keep to the page's corners and bottom edge at any size: on the window's
  // first page where that window had them, on a larger page along its edges, the map
  // drawn under them to the page's size with no button left in its middle.
  void buttonsKeepToTheEdgesOfAnyPage_data() {
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("cold");
    QTest::addColumn<QRect>("hot");
    QTest::addColumn<QRect>("help");
    QTest::addColumn<QRect>("quit");
    QTest::newRow("the first window's page") << QSize(632, 444) << QRect(0, 0, 32, 16) << QRect(600, 0, 32, 16)
                                             << QRect(150, 396, 47, 18) << QRect(410, 396, 37, 18);
    QTest::newRow("a larger page") << QSize(1000, 700) << QRect(0, 0, 32, 16) << QRect(968, 0, 32, 16)
                                   << QRect(330, 652, 47, 18) << QRect(590, 652, 37, 18);
  }
  void buttonsKeepToTheEdgesOfAnyPage() {
    QFETCH(QSize, page);
    QFETCH(QRect, cold);
    QFETCH(QRect, hot);
    QFETCH(QRect, help);
    QFETCH(QRect, quit);
    QCOMPARE(GraphZoneRect(GraphZone::Cold, page), cold);
    QCOMPARE(GraphZoneRect(GraphZone::Hot, page), hot);
    QCOMPARE(GraphZoneRect(GraphZone::Help, page), help);
    QCOMPARE(GraphZoneRect(GraphZone::Quit, page), quit);
    QCOMPARE(GraphZoneAt(hot.center(), page), std::optional<GraphZone>(GraphZone::Hot));
    QCOMPARE(GraphZoneAt(help.center(), page), std::optional<GraphZone>(GraphZone::Help));

    GraphPage* graph = Graph();
    window_->resize(window_->size() + page - graph->size());
    QTRY_COMPARE(graph->size(), page);
    const QImage shown = graph->grab().toImage();
    QCOMPARE(graph->reportPicture().size(), page);
    const QImage map = graph->reportPicture();
    // A button differs from the map under it; where the bottom row was on the first
    // page, the larger page shows the map; its far corner is the map's, not a stale block.
    for (const QRect& button : {hot, help, quit}) QVERIFY(shown.pixel(button.center()) != map.pixel(button.center()));
    if (page.width() > 700) QCOMPARE(shown.pixel(QPoint(173, 405)), map.pixel(QPoint(173, 405)));
    const QPoint corner(page.width() - 5, page.height() - 60);
    QCOMPARE(shown.pixel(corner), map.pixel(corner));
  }

  // Tooltips: the buttons say what they do (Cold and Hot with their temperature), the
  // map the flow and pressure under the pointer with their units.
  void tipsSayWhatIsThereWithItsUnit() {
    GraphPage* page = Graph();
    const SizingState& s = Job();
    const QString cold = page->TipAt(GraphZoneRect(GraphZone::Cold, page->size()).center());
    QVERIFY2(cold.endsWith(QString::fromStdString(uDVgetValStr(s.DV_Tfmin)).trimmed() + " " +
                           QString::fromStdString(uDVgetUnits(s.DV_Tfmin))),
             qPrintable(cold));
    const QPoint at(300, 200);
    const PlotValue value = PixelToValue(page->envelopeView(), page->size(), at);
    const QString map = page->TipAt(at);
    const QString flow = QString::fromStdString(uDVshowMKS(value.x, s.DV_Qb, 2)).trimmed() + " " +
                         QString::fromStdString(uDVgetUnits(s.DV_Qb));
    const QString pressure = QString::fromStdString(uDVshowMKS(value.y, s.DV_Pf, 2)).trimmed() + " " +
                             QString::fromStdString(uDVgetUnits(s.DV_Pf));
    QVERIFY2(map.startsWith("Standard flow " + flow + ", absolute pressure " + pressure + "."), qPrintable(map));
    QCOMPARE(page->TipAt(GraphZoneRect(GraphZone::Help, page->size()).center()), QString("Help on this page (F1)"));
  }

  void zonesNavigate() {
    GraphPage* page = Graph();
    ClickAt(page, GraphZoneRect(GraphZone::Help, page->size()).center());
    QCOMPARE(CurrentHelpTopic(), kHelpGraph);
    ClickAt(page, GraphZoneRect(GraphZone::Next, page->size()).center());
    QCOMPARE(window_->tabs()->currentIndex(), 4);
    window_->tabs()->setCurrentIndex(3);
    ClickAt(page, GraphZoneRect(GraphZone::Back, page->size()).center());
    QCOMPARE(window_->tabs()->currentIndex(), 2);
    QVERIFY(messages_.empty());
  }

  // A job loaded on another page changes the ranges: the picture saved or printed
  // from there shows the region the next showing of the page gives.
  void reportPictureFollowsRangesChangedWhileThePageWasAway() {
    GraphPage* page = Graph();
    window_->tabs()->setCurrentIndex(5);
    WideJob();
    const QImage print = RenderReportPicture(page->size() * 2);  // printed
    const QImage picture = GraphReportPicture();                 // saved
    const SizingState& s = Job();
    const PlotView base = EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
    QVERIFY(page->envelopeView().SameRegion(base));
    QImage expected(page->mapPicture().size(), QImage::Format_RGB32);
    PlotEnvelope(expected, base, JobEnvelopeScene(TemperatureChoice::Crosshair));
    QCOMPARE(page->mapPicture(), expected);
    QCOMPARE(page->crosshair(), ValueToPixel(base, page->size(), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf)));
    QCOMPARE(picture, page->reportPicture());
    // Printed at another size: the same region.
    QCOMPARE(print.pixel(page->crosshair() * 2 + QPoint(40, 40)), picture.pixel(page->crosshair() + QPoint(20, 20)));
  }

  void reportPictureAtPrintSize() {
    GraphPage* page = Graph();
    const QImage shown = GraphReportPicture();
    QCOMPARE(shown.size(), page->size());
    const QImage print = RenderReportPicture(page->size() * 3);
    QCOMPARE(print.size(), page->size() * 3);
    // The same map: a pixel well inside the range has the same colour.
    const QPoint inside = ValueToPixel(page->envelopeView(), page->size(), uDVgetMKS(Job().DV_Qbmin) * 1.5,
                                       uDVgetMKS(Job().DV_Pfmin) * 1.2);
    QCOMPARE(print.pixel(inside * 3 + QPoint(1, 1)), shown.pixel(inside));
  }
};

QTEST_MAIN(GraphPageTest)
#include "graph_page_test.moc"
