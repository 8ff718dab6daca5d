// The Graph page's pictures drawn without the page: the envelope map against
// ClassifyPoint at every pixel (range edges inside, black below zero), the click modes
// on a view, the pixel-value conversions, the report picture at print size, the
// Mandelbrot colours and the fractal drawn by passes on threads.
#include "graph_jobs.h"

#include "graph/colour_plot.h"
#include "ui/graph_render.h"

#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {


// The colour every pixel must have: ClassifyPoint at its grid point, inside the range
// rectangle with its edges, black below zero.
QRgb ExpectedColour(const PlotGrid& grid, const EnvelopeScene& scene, int i, int j) {
  const double qb = grid.X(i), p = grid.Y(j);
  if (qb < 0 || p < 0) return kBelowZeroColour;
  const bool inside = scene.qbMin <= qb && qb <= scene.qbMax && scene.pfMin <= p && p <= scene.pfMax;
  return EnvelopeColour(ClassifyPoint(Job(), scene.meter, qb, p, scene.temperature), inside);
}

int Mismatches(const QImage& map, const PlotView& view, const EnvelopeScene& scene) {
  const PlotGrid grid = GridOf(view, map.size());
  int wrong = 0;
  for (int j = 0; j < map.height(); ++j)
    for (int i = 0; i < map.width(); ++i) wrong += map.pixel(i, j) != ExpectedColour(grid, scene, i, j);
  return wrong;
}

QImage Map(QSize size, const PlotView& view, const EnvelopeScene& scene) {
  QImage map(size, QImage::Format_RGB32);
  map.fill(Qt::white);
  PlotEnvelope(Job(), map, view, scene);
  return map;
}

PlotView BaseView() {
  const SizingState& s = Job();
  return EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
}

}  // namespace

class GraphRenderTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitSizing(); }

  void mapIsClassifyPointAtEveryPixel_data() {
    QTest::addColumn<int>("meter");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("Korvel T13") << 8 << 131 << 97;
    QTest::newRow("Trevo 2 inch") << 10 << 64 << 48;
    QTest::newRow("Ulmar-8") << 28 << 117 << 83;
  }
  void mapIsClassifyPointAtEveryPixel() {
    QFETCH(int, meter);
    QFETCH(int, width);
    QFETCH(int, height);
    NewJob(Job());
    WideJob(meter);
    const EnvelopeScene scene = JobEnvelopeScene(Job(), TemperatureChoice::Crosshair);
    const PlotView view = BaseView();
    const QImage map = Map({width, height}, view, scene);
    QCOMPARE(Mismatches(map, view, scene), 0);
    // Every regime of the map is there, inside the range and outside it.
    std::set<QRgb> colours;
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) colours.insert(map.pixel(i, j));
    QVERIFY2(colours.size() >= 6, qPrintable(QString::number(colours.size())));
  }

  void rangeEdgesAreInsideAndBelowZeroIsBlack() {
    NewJob(Job());
    WideJob();
    SizingState& s = Job();
    uDVsetMKS(500 * kAcfm, s.DV_Qbmin);
    const EnvelopeScene scene = JobEnvelopeScene(Job(), TemperatureChoice::Crosshair);
    // A view whose first column lies exactly on the minimum flow and whose first row
    // exactly on the maximum pressure.
    PlotView edges = BaseView();
    edges.xmin = scene.qbMin;
    edges.ymax = scene.pfMax;
    QImage map = Map({90, 60}, edges, scene);
    QCOMPARE(GridOf(edges, map.size()).X(0), scene.qbMin);
    QCOMPARE(map.pixel(0, 0), ExpectedColour(GridOf(edges, map.size()), scene, 0, 0));
    QCOMPARE(map.pixel(0, 0), EnvelopeColour(ClassifyPoint(Job(), scene.meter, scene.qbMin, scene.pfMax, scene.temperature), true));
    QCOMPARE(Mismatches(map, edges, scene), 0);
    // A view reaching below zero flow and pressure: black there, the map beside it.
    PlotView below = BaseView();
    below.xmin = -0.25 * below.xmax;
    below.ymin = -0.25 * below.ymax;
    map = Map({80, 60}, below, scene);
    QCOMPARE(map.pixel(0, 30), kBelowZeroColour);
    QCOMPARE(map.pixel(40, 59), kBelowZeroColour);
    QVERIFY(map.pixel(40, 30) != kBelowZeroColour);
    QCOMPARE(Mismatches(map, below, scene), 0);
  }

  void clickModesZoomAndPanOnce_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("width");  // as a share of the base width
    QTest::newRow("zoom in") << int(ClickMode::ZoomIn) << 1 << 0.5;
    QTest::newRow("zoom out past the base") << int(ClickMode::ZoomOut) << -1 << 2.0;
    QTest::newRow("pan") << int(ClickMode::Pan) << 0 << 1.0;
  }
  void clickModesZoomAndPanOnce() {
    QFETCH(int, mode);
    QFETCH(int, level);
    QFETCH(double, width);
    PlotView view = FractalView();
    const double w = view.xmax - view.xmin, h = view.ymax - view.ymin;
    ApplyClick(view, ClickMode(mode), -0.5, 0.25);
    QCOMPARE(view.level, level);
    QCOMPARE(view.xmax - view.xmin, width * w);
    QCOMPARE(view.ymax - view.ymin, width * h);
    if (ClickMode(mode) != ClickMode::Pan) {  // a zoom is centred on the point
      QCOMPARE((view.xmin + view.xmax) / 2, -0.5);
      QCOMPARE((view.ymin + view.ymax) / 2, 0.25);
    }
  }

  void zoomLevelsStopAndReturnToTheBase() {
    PlotView envelope = EnvelopeView(1.0, 1e6);
    const PlotView base = envelope;
    ApplyClick(envelope, ClickMode::ZoomOut, 0.5, 5e5);  // already at the widest: nothing at all
    QVERIFY(envelope.SameRegion(base) && envelope.level == 0);
    for (int k = 0; k < 8; ++k) ApplyClick(envelope, ClickMode::ZoomIn, 0.5, 5e5);
    QCOMPARE(envelope.level, 5);  // the deepest level; further clicks change nothing
    QCOMPARE(envelope.xmax - envelope.xmin, (base.xmax - base.xmin) / 32);
    for (int k = 0; k < 5; ++k) ApplyClick(envelope, ClickMode::ZoomOut, 0.3, 3e5);
    QCOMPARE(envelope.level, 0);
    QVERIFY(envelope.SameRegion(base));
  }

  void panStopsAtZeroFlowAndPressure() {
    PlotView view = EnvelopeView(1.0, 1e6);
    ApplyClick(view, ClickMode::ZoomIn, 0.6, 6e5);
    const double w = view.xmax - view.xmin, h = view.ymax - view.ymin;
    ApplyClick(view, ClickMode::Pan, 0.01, 100.0);
    QCOMPARE(view.xmin, 0.0);
    QCOMPARE(view.ymin, 0.0);
    QCOMPARE(view.xmax - view.xmin, w);
    QCOMPARE(view.ymax - view.ymin, h);
    QCOMPARE(view.level, 1);
  }

  void pixelsAndValuesConvertBothWays() {
    const PlotView view = EnvelopeView(1.0, 1e6);  // 0 to 1.2 by 0 to 1.2e6
    const QSize size(600, 400);
    const PlotValue centre = PixelToValue(view, size, QPointF(300, 100));
    QCOMPARE(centre.x, 0.6);
    QCOMPARE(centre.y, 0.9e6);
    QCOMPARE(ValueToPixel(view, size, 0.6, 0.9e6), QPoint(300, 100));
    QCOMPARE(ValueToPixel(view, size, 0.0, 0.0), QPoint(0, 400));
    for (const QPoint p : {QPoint(0, 0), QPoint(17, 311), QPoint(599, 399)}) {
      const PlotValue v = PixelToValue(view, size, p);
      const QPoint back = ValueToPixel(view, size, v.x, v.y);
      QVERIFY2((back - p).manhattanLength() <= 1, qPrintable(QString("%1,%2").arg(back.x()).arg(back.y())));
    }
    // Values far off the view give pixels that can still be drawn.
    const QPoint far = ValueToPixel(view, size, 1e300, -1e300);
    QVERIFY(far.x() > 600 && far.x() < 10000 && far.y() > 400 && far.y() < 10000);
  }

  void reportPictureScalesWithItsWidth() {
    NewJob(Job());
    const SizingState& s = Job();
    const PlotView view = BaseView();
    const EnvelopeScene scene = JobEnvelopeScene(Job(), TemperatureChoice::Crosshair);
    const QImage page = RenderReport(Job(), {640, 480}, view, scene, JobGraphTexts(Job(), TemperatureChoice::Crosshair), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), 1.0);
    const QImage print = RenderReport(Job(), {2560, 1920}, view, scene, JobGraphTexts(Job(), TemperatureChoice::Crosshair), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), 4.0);
    QCOMPARE(print.size(), QSize(2560, 1920));
    // The print is the page picture four times larger: alike when shrunk back.
    const QImage shrunk = print.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int alike = 0;
    for (int j = 0; j < 480; j += 4)
      for (int i = 0; i < 640; i += 4) {
        const QColor a = page.pixelColor(i, j), b = shrunk.pixelColor(i, j);
        alike += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
      }
    QVERIFY2(alike > 0.95 * (160 * 120), qPrintable(QString::number(alike)));
  }

  void mandelbrotOrbitsAndPalette() {
    struct Case {
      double x, y;
      bool escaped;
      int steps;
    };
    const Case cases[] = {
        {1.0, 0.0, true, 3},                    // 1, 2, 5: past 4 at the third step
        {0.0, 0.0, false, 0},                   // settles at once
        {-2.0, 0.0, false, 0},                  // -2, 2, 2, 2: settles
        {-0.75, 0.001, false, kMandelbrotSteps},  // near the neck: neither escapes nor settles
    };
    for (const Case& c : cases) {
      const MandelbrotOrbit orbit = MandelbrotRun(c.x, c.y);
      QCOMPARE(orbit.escaped, c.escaped);
      QCOMPARE(orbit.steps, c.steps);
    }
    const auto& palette = MandelbrotPalette();
    QCOMPARE(palette[0], qRgb(204, 51, 51));
    QCOMPARE(palette[254], qRgb(85, 191, 170));
    QCOMPARE(MandelbrotColour(0.0, 0.0), qRgb(85, 191, 170));
    QCOMPARE(MandelbrotColour(1.0, 0.0), palette[3]);
    // Neighbouring escape counts differ visibly.
    for (std::size_t k = 1; k < 200; ++k) {
      const QColor a = QColor::fromRgb(palette[k]), b = QColor::fromRgb(palette[k + 1]);
      QVERIFY(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 12);
    }
  }

  void fractalArrivesPassByPassAndANewRenderCancelsTheOld() {
    QObject context;
    std::vector<int> steps;
    std::set<std::pair<int, int>> sizes;
    QImage last;
    FractalRenderer renderer(&context, [&](const QImage& picture, int step) {
      steps.push_back(step);
      sizes.insert({picture.width(), picture.height()});
      last = picture;
    }, 2);
    PlotView deep = FractalView();
    for (int k = 0; k < 12; ++k) ApplyClick(deep, ClickMode::ZoomIn, -0.75, 0.0);
    renderer.Start(deep, {320, 240});  // slow: nearly every point runs all its steps
    const PlotView base = FractalView();
    renderer.Start(base, {160, 120});
    QTRY_VERIFY(!steps.empty() && steps.back() == 1);
    QTest::qWait(50);
    // The passes arrive coarse to fine (one that finishes before the last was shown
    // replaces it), and the cancelled render handed nothing over.
    QVERIFY(std::is_sorted(steps.rbegin(), steps.rend()) && steps.front() <= 16);
    QCOMPARE(sizes, (std::set<std::pair<int, int>>{{160, 120}}));
    QImage expected(160, 120, QImage::Format_RGB32);
    PlotFractal(expected, base, 1);
    QCOMPARE(last, expected);
  }
};

QTEST_MAIN(GraphRenderTest)
#include "graph_render_test.moc"
