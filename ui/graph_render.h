// The Graph page's own pictures beside the envelope (which graph/ draws for the page,
// the printed report and the data sheet alike): the title picture and the texts over
// the fractal.
#pragma once

#include "graph/colour_plot.h"
#include "graph/envelope_picture.h"

#include <QSizeF>

class QPainter;

namespace qv4::ui {

// The window draws the envelope and the fractal with the plots of graph/.
using namespace qv4::graph;

// The title picture on white: the product name, the maker's notice and logo, and the
// two lines of text.
void DrawTitle(QPainter& painter, QSizeF size);

// The texts over the fractal: the clicked point's "r=… i=… level" line and, at level 0,
// the two hints.
void DrawFractalTexts(QPainter& painter, const PlotView& view, PlotValue clicked);

}  // namespace qv4::ui
