#include "ui/graph_page.h"

#include "ui/artwork.h"
#include "ui/help.h"
#include "ui/main_window.h"

#include "sizing/operating_point.h"

#include <QDir>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <array>

namespace qv4::ui {

namespace {

constexpr int kWizardNumber = 4;

// The zones and the pictures drawn in them, in page pixels. On a page of the window's
// first size (640 x 480 less the tabs) they lie where that window had them: the cold
// and hot buttons in the top corners, the others in a row near the bottom edge. On a
// larger page the corners and the bottom edge stay theirs and the row keeps its place
// in the middle, so that no button sits in the map.
struct ZoneSpec {
  GraphZone zone;
  int left, width, height;  // left: from the page's left edge, or from its middle for the row
  PageButton button;
};
constexpr int kCornerWidth = 32, kCornerHeight = 16;
constexpr int kRowHeight = 18;
constexpr int kRowAboveBottom = 30;  // from the row's lower edge to the page's
constexpr int kDesignMiddle = 320;   // the middle of the first window's page
constexpr std::array<ZoneSpec, 6> kZones = {{
    {GraphZone::Cold, 0, kCornerWidth, kCornerHeight, PageButton::Cold},
    {GraphZone::Hot, 0, kCornerWidth, kCornerHeight, PageButton::Hot},
    {GraphZone::Help, 150 - kDesignMiddle, 47, kRowHeight, PageButton::Help},
    {GraphZone::Next, 310 - kDesignMiddle, 47, kRowHeight, PageButton::Next},
    {GraphZone::Back, 250 - kDesignMiddle, 47, kRowHeight, PageButton::Back},
    {GraphZone::Quit, 410 - kDesignMiddle, 37, kRowHeight, PageButton::Quit},
}};

const ZoneSpec& SpecOf(GraphZone zone) {
  for (const ZoneSpec& spec : kZones)
    if (spec.zone == zone) return spec;
  return kZones.front();
}

// What a zone's tooltip says.
QString ZoneTip(GraphZone zone) {
  const SizingState& s = Job();
  const auto temperature = [](DVal dv) {
    return FromJobText(uDVgetValStr(dv)).trimmed() + " " + FromJobText(uDVgetUnits(dv));
  };
  switch (zone) {
    case GraphZone::Cold: return "Draw the map at the minimum temperature, " + temperature(s.DV_Tfmin);
    case GraphZone::Hot: return "Draw the map at the maximum temperature, " + temperature(s.DV_Tfmax);
    case GraphZone::Help: return QStringLiteral("Help on this page (F1)");
    case GraphZone::Next: return QStringLiteral("The details at the crosshair");
    case GraphZone::Back: return QStringLiteral("The operating ranges and the meter");
    case GraphZone::Quit: return QStringLiteral("Close the program");
  }
  return {};
}

// The page's size when it has none yet (before the window is laid out).
constexpr QSize kDesignPageSize(640, 480);

// The envelope's base view for the job's ranges.
PlotView JobEnvelopeView() {
  const SizingState& s = Job();
  return EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
}

QImage BlankPicture(QSize pixels, double ratio) {
  QImage picture(pixels, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::white);
  return picture;
}

}  // namespace

std::optional<GraphZone> GraphZoneAt(QPoint pixel, QSize page) {
  for (const ZoneSpec& spec : kZones)
    if (GraphZoneRect(spec.zone, page).contains(pixel)) return spec.zone;
  return std::nullopt;
}

QRect GraphZoneRect(GraphZone zone, QSize page) {
  const ZoneSpec& spec = SpecOf(zone);
  switch (zone) {
    case GraphZone::Cold: return {0, 0, spec.width, spec.height};
    case GraphZone::Hot: return {page.width() - spec.width, 0, spec.width, spec.height};
    default: {
      const int middle = std::max(kDesignMiddle, page.width() / 2);
      return {middle + spec.left, page.height() - kRowAboveBottom - spec.height, spec.width, spec.height};
    }
  }
}

// ---- The page ----

GraphPage::GraphPage(QWidget* parent)
    : Page("QVgraphWndProc", {}, parent),
      renderer_(this, [this](const QImage& picture, int) {
        fractalPicture_ = picture;
        update();
      }) {}

GraphPage::~GraphPage() { renderer_.Cancel(); }

void GraphPage::OnCreated() {
  RegisterWizardPage(kWizardNumber, this);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  envelopeView_ = JobEnvelopeView();
  fractalView_ = FractalView();
  const QSize page = size().isEmpty() ? kDesignPageSize : size();
  crosshair_ = QPoint(page.width() / 2, page.height() / 2);
  mapPicture_ = envelopePicture_ = reportPicture_ = fractalPicture_ = BlankPicture(PicturePixels(), devicePixelRatioF());
}

void GraphPage::OnShown() {
  SizingState& s = Job();
  envelopeView_ = JobEnvelopeView();
  if (s.meter != lastDrawn_) s.GraphStale = true;
  clickMode_ = ClickMode::None;
  PlaceCrosshairFromJob();
  update();
}

bool GraphPage::MeterChosen() const {
  const cMeter m = Job().meter;
  return m != kNoMeter && m != kNoSonic;
}

QSize GraphPage::PageSize() const { return size().isEmpty() ? kDesignPageSize : size(); }

QSize GraphPage::PicturePixels() const { return PageSize() * devicePixelRatioF(); }

void GraphPage::PlaceCrosshairFromJob() {
  CrosshairFromJob();
  update();
}

void GraphPage::CrosshairFromJob() {
  const SizingState& s = Job();
  crosshair_ = ValueToPixel(envelopeView_, size(), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf));
}

// ---- Pictures ----

void GraphPage::PlotMapIfStale() {
  SizingState& s = Job();
  const EnvelopeScene scene = JobEnvelopeScene(selector_);
  const QSize pixels = PicturePixels();
  if (!s.GraphStale && mapScene_ == scene && mapView_.SameRegion(envelopeView_) && mapPicture_.size() == pixels)
    return;
  if (mapPicture_.size() != pixels) CrosshairFromJob();  // the page was resized
  mapPicture_ = BlankPicture(pixels, devicePixelRatioF());
  PlotEnvelope(mapPicture_, envelopeView_, scene);
  mapScene_ = scene;
  mapView_ = envelopeView_;
  lastDrawn_ = scene.meter;
  s.GraphStale = false;
  ++mapRenders_;
}

void GraphPage::ComposeReport() {
  const ReportInputs inputs{mapRenders_, crosshair_, JobGraphTexts(selector_)};
  if (inputs == reportInputs_ && !reportPicture_.isNull()) return;
  reportInputs_ = inputs;
  envelopePicture_ = mapPicture_.copy();
  {
    QPainter painter(&envelopePicture_);
    DrawEnvelopeDecor(painter, envelopePicture_.deviceIndependentSize(), envelopeView_, *mapScene_, inputs.texts, 1.0);
  }
  reportPicture_ = envelopePicture_.copy();
  QPainter painter(&reportPicture_);
  DrawCrosshair(painter, reportPicture_.deviceIndependentSize(), crosshair_, inputs.texts, 1.0);
}

void GraphPage::FollowJobRanges() {
  const PlotView base = JobEnvelopeView();
  if (base.baseXmax == envelopeView_.baseXmax && base.baseYmax == envelopeView_.baseYmax) return;
  envelopeView_ = base;
  CrosshairFromJob();
}

void GraphPage::UpdatePictures() {
  if (!MeterChosen()) return;
  FollowJobRanges();
  PlotMapIfStale();
  ComposeReport();
}

void GraphPage::StartFractalIfStale() {
  const QSize pixels = PicturePixels();
  if (fractalRequested_ && fractalRequested_->SameRegion(fractalView_) && fractalRequestedPixels_ == pixels) return;
  fractalRequested_ = fractalView_;
  fractalRequestedPixels_ = pixels;
  ++fractalRenders_;
  renderer_.Start(fractalView_, pixels, devicePixelRatioF());
}

void GraphPage::FinishFractal() { renderer_.Finish(); }

void GraphPage::UpdateFractal() {
  StartFractalIfStale();
  FinishFractal();
}

void GraphPage::FollowCrosshairTemperature() {
  selector_ = TemperatureChoice::Crosshair;
  Job().GraphStale = true;
  update();
}

void GraphPage::ShowTitle() {
  title_ = true;
  update();
}

void GraphPage::DrawButtons(QPainter& painter) const {
  for (const ZoneSpec& spec : kZones) {
    const bool active = (spec.zone == GraphZone::Cold && selector_ == TemperatureChoice::Cold) ||
                        (spec.zone == GraphZone::Hot && selector_ == TemperatureChoice::Hot);
    DrawPageButton(painter, spec.button, GraphZoneRect(spec.zone, PageSize()), active);
  }
}

void GraphPage::OnPaint(QPainter& painter) {
  if (title_) {
    // The first painting after start-up: the title, in the envelope picture.
    envelopePicture_ = BlankPicture(PicturePixels(), devicePixelRatioF());
    QPainter title(&envelopePicture_);
    DrawTitle(title, envelopePicture_.deviceIndependentSize());
    title.end();
    painter.drawImage(QPoint(0, 0), envelopePicture_);
    DrawButtons(painter);
    title_ = false;
    titleShown_ = true;
    reportInputs_ = {};  // the envelope picture no longer holds the map
    return;
  }
  titleShown_ = false;
  if (MeterChosen()) {
    UpdatePictures();
    painter.drawImage(QPoint(0, 0), reportPicture_);
  } else {
    StartFractalIfStale();
    painter.drawImage(QPoint(0, 0), fractalPicture_);
    DrawFractalTexts(painter, fractalView_, fractalClicked_);
  }
  DrawButtons(painter);
}

// ---- Clicks and keys ----

void GraphPage::OnMouseUp(QPoint at, Qt::MouseButton, Qt::KeyboardModifiers keys) {
  clickMode_ = ClickMode::None;
  if (const auto zone = GraphZoneAt(at, PageSize()))
    ZoneClicked(*zone);
  else if (!titleShown_)  // a click on the title only puts it away
    PointClicked(at, keys);
  titleShown_ = false;
  update();
}

void GraphPage::ZoneClicked(GraphZone zone) {
  switch (zone) {
    case GraphZone::Cold: SetCrosshairTemperature(TemperatureChoice::Cold); break;
    case GraphZone::Hot: SetCrosshairTemperature(TemperatureChoice::Hot); break;
    case GraphZone::Help: ShowHelpTopic(kHelpGraph); break;
    case GraphZone::Next: GoToPage(5); break;
    case GraphZone::Back: GoToPage(3); break;
    case GraphZone::Quit: Quit(); break;
  }
}

void GraphPage::SetCrosshairTemperature(TemperatureChoice choice) {
  SizingState& s = Job();
  selector_ = choice;
  uDVsetMKS(uDVgetMKS(choice == TemperatureChoice::Cold ? s.DV_Tfmin : s.DV_Tfmax), s.DV_Tf);
  s.GraphStale = true;
  if (MeterChosen()) PointCalc();
}

// A click on the map: the crosshair moves there and, with Shift or Control held, the
// view pans or zooms around it once; a repaint later draws the same view again. A
// click where the map is black (below zero) puts the crosshair at zero flow or
// pressure: the operating point is never negative.
void GraphPage::PointClicked(QPoint at, Qt::KeyboardModifiers keys) {
  clickMode_ = ClickModeOf(keys);
  if (!MeterChosen()) {
    fractalClicked_ = PixelToValue(fractalView_, size(), at);
    ApplyClick(fractalView_, clickMode_, fractalClicked_.x, fractalClicked_.y);
    return;
  }
  SizingState& s = Job();
  selector_ = TemperatureChoice::Crosshair;
  crosshair_ = at;
  PlotValue value = PixelToValue(envelopeView_, size(), at);
  const bool belowZero = value.x < envelopeView_.xLimitMin || value.y < envelopeView_.yLimitMin;
  value.x = std::max(value.x, envelopeView_.xLimitMin);
  value.y = std::max(value.y, envelopeView_.yLimitMin);
  uDVsetMKS(value.x, s.DV_Qb);
  uDVsetMKS(value.y, s.DV_Pf);
  PointCalc();
  if (clickMode_ != ClickMode::None) ApplyClick(envelopeView_, clickMode_, value.x, value.y);
  if (belowZero || clickMode_ != ClickMode::None) PlaceCrosshairFromJob();
}

void GraphPage::OnChar(const QString& text, Qt::KeyboardModifiers keys) {
  if (text == QStringLiteral("r") && !(keys & Qt::AltModifier)) {
    fractalView_ = FractalView();
    update();
  }
}

QString GraphPage::TipAt(QPoint at) const {
  if (const auto zone = GraphZoneAt(at, PageSize())) return ZoneTip(*zone);
  if (titleShown_) return QStringLiteral("Click to show the graph");
  if (!MeterChosen())
    return QStringLiteral("No meter is chosen: a picture to explore.\n"
                          "Control-click: zoom in; Shift-Control-click: zoom out; Shift-click: pan; \"r\": start again.");
  const SizingState& s = Job();
  const PlotValue value = PixelToValue(envelopeView_, size(), at);
  const auto shown = [](double si, DVal dv) {
    return FromJobText(uDVshowMKS(si, dv, 2)).trimmed() + " " + FromJobText(uDVgetUnits(dv));
  };
  return QStringLiteral("Standard flow %1, absolute pressure %2.\nClick: the crosshair (the operating point) here.\n"
                        "Control-click: zoom in; Shift-Control-click: zoom out; Shift-click: pan.")
      .arg(shown(std::max(0.0, value.x), s.DV_Qb), shown(std::max(0.0, value.y), s.DV_Pf));
}

bool GraphPage::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto zone = GraphZoneAt(help->pos(), PageSize());
    // Over the map the tip follows the pointer: it is shown for the pixel under it.
    const QRect area = zone ? GraphZoneRect(*zone, PageSize()) : QRect(help->pos(), QSize(1, 1));
    Deliver([&] { QToolTip::showText(help->globalPos(), TipAt(help->pos()), this, area); });
    return true;
  }
  return Page::event(event);
}

void GraphPage::mouseMoveEvent(QMouseEvent* event) {
  setCursor(GraphZoneAt(event->position().toPoint(), PageSize()) ? Qt::PointingHandCursor : Qt::CrossCursor);
  Page::mouseMoveEvent(event);
}

// ---- Seams ----

GraphPage* TheGraphPage() { return dynamic_cast<GraphPage*>(WizardPage(kWizardNumber)); }

Page* MakeGraphPage(QWidget* parent) { return new GraphPage(parent); }

QImage RenderReportPicture(QSize pixels) {
  const SizingState& s = Job();
  GraphPage* page = TheGraphPage();
  if (page) page->FollowJobRanges();
  const PlotView view = page ? page->envelopeView() : JobEnvelopeView();
  const TemperatureChoice choice = page ? page->selector() : TemperatureChoice::Crosshair;
  const int pageWidth = page && !page->size().isEmpty() ? page->width() : kDesignPageSize.width();
  return RenderReport(pixels, view, JobEnvelopeScene(choice), JobGraphTexts(choice), uDVgetMKS(s.DV_Qb),
                      uDVgetMKS(s.DV_Pf), double(pixels.width()) / pageWidth);
}

QImage GraphReportPicture() {
  GraphPage* page = TheGraphPage();
  if (!page) return {};
  page->UpdatePictures();
  return page->reportPicture();
}

QImage GraphFractalPicture() {
  GraphPage* page = TheGraphPage();
  if (!page) return {};
  page->UpdateFractal();
  return page->fractalPicture();
}

void RecomputeCrosshair() {
  if (GraphPage* page = TheGraphPage()) page->PlaceCrosshairFromJob();
}

void FollowCrosshairTemperature() {
  if (GraphPage* page = TheGraphPage())
    page->FollowCrosshairTemperature();
  else
    Job().GraphStale = true;
}

bool SaveGraphScreenshots(QWidget& window, const QString& dir) {
  GraphPage* page = TheGraphPage();
  const auto save = [&](const char* name) {
    return window.grab().save(QDir(dir).filePath(QString::fromUtf8(name)), "PNG");
  };
  bool written = true;
  if (page) page->ShowTitle();
  written = save("Graph-title.png") && written;
  written = save("Graph.png") && written;
  if (!page) return written;
  // The fractal is what the page shows with no meter chosen.
  SizingState& s = Job();
  const cMeter meter = s.meter;
  SetMeterFamily(MeterIsSonic());
  page->repaint();
  page->FinishFractal();
  written = save("Graph-fractal.png") && written;
  SetMeter(meter);
  s.GraphStale = true;
  page->update();
  return written;
}

}  // namespace qv4::ui
