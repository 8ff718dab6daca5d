// The program's icon: an operating-envelope map as the Graph page draws it (the flow
// regimes fanning out from zero flow and pressure, grey outside the desired range, in
// colour inside it, the crosshair on the operating point) on the product name's dark
// badge. One drawing, painted for the window and the PNG icon and written as SVG for
// the desktop's scalable icon.
#pragma once

#include <QImage>
#include <QString>

namespace qv4::ui {

// The icon's drawing square, in units; the SVG's view box.
inline constexpr int kAppIconUnits = 256;

// The icon painted on a transparent square of pixels x pixels.
QImage AppIconImage(int pixels);

// The same icon as an SVG document.
QString AppIconSvg();

}  // namespace qv4::ui
