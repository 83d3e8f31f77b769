#pragma once
// Copying a formatted text into a caller's UTF-16 buffer, the way every buffer formatter does it.

#include <cstdint>

#include "core/string.h"

namespace Processor {

// Copies text into buffer only when it fits whole, with a terminating zero when there is room
// for one. Returns the full length, so a result above capacity tells that nothing was copied.
int32_t ExtractText(const String& text, char16_t* buffer, uint32_t capacity);

}  // namespace Processor
