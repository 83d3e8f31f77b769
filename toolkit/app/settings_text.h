#pragma once
// Settings names of the application core as the settings database takes them.

#include "toolkit/text/unicode_string.h"

// An 8-bit name (section or key) as a settings string.
inline FXUnicodeString fxsettingsname(const char* name) {
  return FXUnicodeString::fromCodepage(name, "ISO-8859-1");
}

inline const FXUnicodeString& fxsettingssection() {
  static const FXUnicodeString section = fxsettingsname("SETTINGS");
  return section;
}
