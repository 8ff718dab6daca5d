#include "ui/window_prefs.h"

namespace qv4::ui {

bool PlaceholderPreferenceStore::LoadWindowFile(WindowRecord& record) {
  if (!saved_) return false;
  record = *saved_;
  return true;
}

}  // namespace qv4::ui
