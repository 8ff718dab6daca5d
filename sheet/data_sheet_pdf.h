// The data sheet as a PDF file, drawn by our own code with Qt's PDF writer: text as text
// in embedded fonts, rules and boxes as vectors, the operating envelope as a map of at
// least 300 dots per inch with its axes, legend and crosshair drawn as vectors over it
// on a landscape page of its own. Every page ends with a footer: the job's file name, its
// revision, the program and "Page n of N". The envelope picture alone is drawn here too,
// for qv4cli. All of it needs a Qt GUI application (the offscreen platform will do).
#pragma once

#include "batch/batch.h"
#include "files/atomic_write.h"
#include "sizing/prefs.h"
#include "graph/envelope_picture.h"

#include <QByteArray>
#include <QImage>
#include <QPageSize>

#include <string>
#include <string_view>

class QPainter;
class QRectF;

namespace qv4::sheet {

struct SheetOptions {
  QPageSize paper{QPageSize::A4};
  std::string documentName;  // the job's file name, in every footer
  std::string date;          // the day written on the sheet; today when empty
  graph::TemperatureChoice temperature = graph::TemperatureChoice::Crosshair;  // of the envelope
};

// The envelope is printed at this many dots per inch at least.
inline constexpr int kEnvelopeDotsPerInch = 300;

// The data sheet of the current job, as the bytes of a PDF file. With no meter chosen
// there is no envelope and no page for it.
QByteArray DataSheetPdf(const SizingState& s, const SheetOptions& options);
// Writes it to path; the previous file stays until the new one is complete.
WriteResult SaveDataSheet(const SizingState& s, std::string_view path, const SheetOptions& options);
// The data sheets of a request's rows, on one paper: each footer names the row's sizing
// file (the PDF's name with the sizing file's extension).
batch::SheetWriter RowSheetWriter(PaperSize paper);

// Draws an envelope map into area as shapes, one per colour: the rectangles of its pixels
// (runs of a scan line, stacked while the next line has the same run) filled in its
// colour. Each shape covers the pixels of its colour and of every colour filled after it,
// so that neighbouring regions overlap and no viewer shows a seam between them; white is
// the paper's. A PDF then holds a few thousand rectangles instead of 24 bits per pixel,
// whose compression took most of the time a sheet takes. A map of more than a dozen
// colours is drawn as the picture it is.
void DrawMap(QPainter& painter, const QRectF& area, const QImage& map);

// The font family of the sheet and of the pictures drawn for it.
QFont SheetFont();

// Whether the current job has an envelope to draw: a meter is chosen.
bool HasEnvelope(const SizingState& s);
// The envelope picture of the current job alone (its whole base view, the desired
// range, the axes, the legend and the crosshair), `width` pixels wide and two thirds
// as high, its texts and strokes scaled to the width as the Graph page's are to the page.
QImage EnvelopePicture(const SizingState& s, int width, graph::TemperatureChoice temperature = graph::TemperatureChoice::Crosshair);
// Writes a picture in the format its name's extension names (PNG when it names none
// that Qt writes); the previous file stays until the new one is complete.
WriteResult SavePicture(std::string_view path, const QImage& picture);

}  // namespace qv4::sheet
