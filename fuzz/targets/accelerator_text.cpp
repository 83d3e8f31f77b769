// Accelerator and label texts over any UTF-16 text: the accelerator's modifiers stay within
// Shift, Control and Alt, the hot-key mark lies inside the text on an "&", and without a keyboard
// no label has a hot key.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/text/unicode_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> units(size / 2);
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  const FXUnicodeString text = FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
  const uint32_t accelerator = fxparseaccel(text);
  if ((accelerator >> 16) & ~uint32_t(0xD)) __builtin_trap();
  const int32_t offset = fxfindhotkeyoffset(text);
  if (offset != -1 && (offset < 0 || offset + 1 >= text.length() || text.unitAt(offset) != u'&'))
    __builtin_trap();
  if (fxfindhotkey(text) != 0) __builtin_trap();
  fuzz::ResetGlobals();
  return 0;
}
