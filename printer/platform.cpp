#include "printer/platform.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace qv4::print {

namespace {

QtMessageHandler qtHandler = nullptr;

// "This plugin does not support propagateSizeHints()" (and raise(), ...) from a platform
// without a window manager; the runtime folder chosen when XDG_RUNTIME_DIR is unset.
bool IsPlatformNotice(const QString& message) {
  return message.startsWith(QLatin1String("This plugin does not support ")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && IsPlatformNotice(message)) return;
  qtHandler(type, context, message);
}

}  // namespace

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void QuietPlatformNotices() {
  if (qtHandler == nullptr) qtHandler = qInstallMessageHandler(FilterMessage);
}

}  // namespace qv4::print
