#pragma once
// A message-catalogue text as a toolkit string: empty while no catalogue is loaded or the slot
// has no text.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

FXUnicodeString fxcataloguetext(int32_t slot);
