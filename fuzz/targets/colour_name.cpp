// The colour reader over any text, with the program's own colour names. The first four bytes are
// a colour word (little-endian) that must read back from its text; the rest is UTF-8 read as a
// colour, whose text must read back as that colour.
#include <cstdint>

#include "core/message_catalogue.h"
#include "fuzz/fuzz_support.h"
#include "toolkit/core/colour_names.h"
#include "toolkit/text/unicode_string.h"

namespace {

// The table keeps its own copies of the names, so that ResetGlobals may drop the catalogue.
bool NamesLoaded() {
  static const bool loaded = [] {
    const bool ok = LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
    fxnamedcolorsinit();
    return ok;
  }();
  return loaded;
}

void CheckReadsBack(uint32_t colour) {
  if (fxnametocolor(fxcolortoname(colour)) != colour) __builtin_trap();
  if (fxnametocolor(fxcolortohexform(colour)) != colour) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!NamesLoaded()) __builtin_trap();
  if (size >= 4) {
    CheckReadsBack(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                   uint32_t(data[3]) << 24);
    const FXUnicodeString text = FXUnicodeString::fromCodepageN(
        reinterpret_cast<const char*>(data + 4), int32_t(size - 4), "UTF-8");
    CheckReadsBack(fxnametocolor(text));
  }
  fuzz::ResetGlobals();
  return 0;
}
