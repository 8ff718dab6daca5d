// The program's pictures, painted in code so that they are sharp at any resolution:
// the Graph page's buttons, the product name, the maker's logo and notice. Each is
// drawn with its top-left corner at a point, in the painter's (logical) coordinates.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace qv4::ui {

enum class PageButton { Cold, Hot, Help, Back, Next, Quit };

// A flat button filling rect with its caption ("Cold", "Hot", "Help", "< Back",
// "Next >", "Quit"); an active button is drawn pressed.
void DrawPageButton(QPainter& painter, PageButton button, const QRectF& rect, bool active = false);

// The product-name picture ("QV4" with a flow mark), the maker's logo and the maker's
// notice, with their sizes.
QSizeF ProductNameSize();
void DrawProductName(QPainter& painter, QPointF topLeft);
QSizeF MakerLogoSize();
void DrawMakerLogo(QPainter& painter, QPointF topLeft);
QSizeF NoticeSize();
void DrawNotice(QPainter& painter, QPointF topLeft);

}  // namespace qv4::ui
