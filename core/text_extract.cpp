#include "core/text_extract.h"

#include <climits>

namespace Processor {

int32_t ExtractText(const String& text, char16_t* buffer, uint32_t capacity) {
  const int32_t usable = capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
  UErrorCode status = U_ZERO_ERROR;
  // ICU copies nothing when the text does not fit and adds the zero only when there is room.
  return text.extract(buffer, buffer ? usable : 0, status);
}

}  // namespace Processor
