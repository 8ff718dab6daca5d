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
