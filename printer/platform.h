// What QV4 and Papyrant ask of the window system before they start: whether there is
// one to reach, and a quiet terminal.
#pragma once

namespace qv4::print {

// Whether a window system can be reached: a platform was chosen (QT_QPA_PLATFORM) or a
// display is named (DISPLAY, WAYLAND_DISPLAY).
bool DisplayAvailable();

// Drops the notices Qt's platform layer writes to the terminal about itself (what the
// offscreen platform cannot do, the runtime folder it chose): they tell a user of the
// program nothing. Every other message goes on to Qt's own handler.
void QuietPlatformNotices();

}  // namespace qv4::print
