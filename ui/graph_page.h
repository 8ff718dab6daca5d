// The Graph page (wizard page 4, QVgraphWndProc): a drawn page without controls. With
// a meter chosen it shows the meter's operating envelope, a map of standard flow
// against absolute pressure coloured by flow regime, with the desired range, the axes
// and the crosshair that a click places; with no meter it shows a Mandelbrot set that
// zooms and pans with the same gestures. Its first painting after start-up shows the
// title picture. The other pages and the printing reach its pictures through the calls
// below.
#pragma once

#include "ui/colour_plot.h"
#include "ui/graph_render.h"
#include "ui/page.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

namespace qv4::ui {

Page* MakeGraphPage(QWidget* parent);

// ---- What other pages and the printing use ----

// The report picture of the current job (the envelope at the selected temperature, the
// range, the axes, the crosshair with its values) drawn afresh at the given size, its
// texts and strokes scaled with the width, e.g. for printing at 200 dpi and more.
QImage RenderReportPicture(QSize pixels);
// The pictures as the page shows them (the page's size): the report picture, brought
// up to date first, and the fractal picture (finished first when a render is running).
QImage GraphReportPicture();
QImage GraphFractalPicture();
// Moves the crosshair to the job's crosshair flow and pressure (after they were typed
// elsewhere); the map itself stays.
void RecomputeCrosshair();
// The map follows the job's crosshair temperature (after it was typed elsewhere): it is
// drawn again at its next painting, at that temperature even after "Cold" or "Hot".
void FollowCrosshairTemperature();

// Screenshot mode: the title, the job's
// graph, and the fractal view, as Graph-title.png, Graph.png and Graph-fractal.png,
// each a picture of `window`; false when one could not be written.
bool SaveGraphScreenshots(QWidget& window, const QString& dir);

// ---- The page ----

// The page's clickable zones, in pixels of a page of the given size, and what they do:
// "Cold" and "Hot" in the top corners, the others in a row along the bottom edge.
enum class GraphZone { Cold, Hot, Help, Next, Back, Quit };
// The zone at a page pixel, tested in the order cold, hot, help, next, back, quit.
std::optional<GraphZone> GraphZoneAt(QPoint pixel, QSize page);
QRect GraphZoneRect(GraphZone zone, QSize page);

class GraphPage : public Page {
public:
  explicit GraphPage(QWidget* parent);
  ~GraphPage() override;

  // What the page holds, for the other pages and for tests.
  const PlotView& envelopeView() const { return envelopeView_; }
  const PlotView& fractalView() const { return fractalView_; }
  QPoint crosshair() const { return crosshair_; }
  TemperatureChoice selector() const { return selector_; }
  ClickMode clickMode() const { return clickMode_; }
  bool titlePending() const { return title_; }
  // Whether the title is what the page shows now: a click on it only puts it away.
  bool titleShown() const { return titleShown_; }
  // The tooltip at a page pixel: a button's, or the flow and pressure under the pointer.
  QString TipAt(QPoint at) const;
  // The bare map, the envelope picture (map, axes, caption) and the report picture
  // (with the crosshair), as last drawn.
  const QImage& mapPicture() const { return mapPicture_; }
  const QImage& envelopePicture() const { return envelopePicture_; }
  const QImage& reportPicture() const { return reportPicture_; }
  // The texts of the envelope picture as last composed (its caption names the map's temperature).
  const GraphTexts& pictureTexts() const { return reportInputs_.texts; }
  const QImage& fractalPicture() const { return fractalPicture_; }
  // How many times the map and the fractal were computed (a repaint recomputes neither).
  int mapRenders() const { return mapRenders_; }
  int fractalRenders() const { return fractalRenders_; }
  bool fractalBusy() const { return renderer_.Busy(); }

  // Brings the map and the report picture up to date with the job (no painting).
  void UpdatePictures();
  // Puts the view back to the base region of the job's ranges when they changed (a file
  // loaded elsewhere) since the page was shown: the region its next showing gives.
  void FollowJobRanges();
  // The next painting shows the title picture, as the first one after start-up does.
  void ShowTitle();
  // Waits for the fractal render in progress and takes its finished picture.
  void FinishFractal();
  // Renders the fractal for the view shown, unless it was rendered already, and waits for it.
  void UpdateFractal();
  // Draws the map at the crosshair temperature at its next painting.
  void FollowCrosshairTemperature();
  // The crosshair pixel from the job's crosshair flow and pressure; the report
  // picture follows.
  void PlaceCrosshairFromJob();

protected:
  void OnCreated() override;
  void OnShown() override;
  void OnPaint(QPainter& painter) override;
  void OnMouseUp(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) override;
  void OnChar(const QString& text, Qt::KeyboardModifiers keys) override;
  bool event(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  bool MeterChosen() const;
  QSize PageSize() const;
  void CrosshairFromJob();
  QSize PicturePixels() const;
  void PlotMapIfStale();
  void ComposeReport();
  void StartFractalIfStale();
  void ZoneClicked(GraphZone zone);
  void PointClicked(QPoint at, Qt::KeyboardModifiers keys);
  void SetCrosshairTemperature(TemperatureChoice choice);
  void DrawButtons(QPainter& painter) const;

  PlotView envelopeView_;
  PlotView fractalView_;
  QPoint crosshair_;
  TemperatureChoice selector_ = TemperatureChoice::Crosshair;
  ClickMode clickMode_ = ClickMode::None;
  bool title_ = true;
  bool titleShown_ = false;
  cMeter lastDrawn_ = kNoSonic;

  // What the map was drawn for; it is drawn again only when one of these changes.
  QImage mapPicture_;
  std::optional<EnvelopeScene> mapScene_;
  PlotView mapView_;
  // The envelope and report pictures, and what they were composed from.
  QImage envelopePicture_;
  QImage reportPicture_;
  struct ReportInputs {
    int map = -1;  // mapRenders_ when composed
    QPoint crosshair;
    GraphTexts texts;
    friend bool operator==(const ReportInputs&, const ReportInputs&) = default;
  };
  ReportInputs reportInputs_;

  QImage fractalPicture_;
  std::optional<PlotView> fractalRequested_;  // the view the fractal render was started for
  QSize fractalRequestedPixels_;
  PlotValue fractalClicked_;

  int mapRenders_ = 0;
  int fractalRenders_ = 0;
  FractalRenderer renderer_;
};

// The Graph page of the main window, or null.
GraphPage* TheGraphPage();

}  // namespace qv4::ui
