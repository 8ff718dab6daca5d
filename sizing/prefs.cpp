#include "sizing/prefs.h"

namespace qv4 {

UPrefsRecord& UPrefs() {
  static UPrefsRecord prefs;
  return prefs;
}

void SetDefaultPrefs() { UPrefs() = UPrefsRecord{}; }

}  // namespace qv4
