// The text form of a font description over any text, as a settings file or "-fn" carries it: the
// face stays inside its 48 units with its terminator, and a parsed description's own text form
// parses again to the same face and numbers (the last field needs a blank after it).
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/text/unicode_string.h"

namespace {

bool SameFields(const FXFontDesc& a, const FXFontDesc& b) {
  return a.getFace() == b.getFace() && a.size == b.size && a.weight == b.weight &&
         a.slant == b.slant && a.encoding == b.encoding && a.setwidth == b.setwidth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FXUnicodeString text =
      FXUnicodeString::fromCodepageN(reinterpret_cast<const char*>(data), int32_t(size), "UTF-8");
  FXFontDesc description;
  const bool parsed = fxtext2fontdesc(description, text);
  if (description.face[FXFontDesc::FaceUnits - 1] != 0) __builtin_trap();
  // Faces with brackets or leading blanks have no text form that reads back; the rest must.
  const FXUnicodeString face = description.getFace();
  bool plainFace = face.length() > 0 && face.unicodeString().charAt(0) != u' ';
  for (int32_t i = 0; plainFace && i < face.length(); ++i) {
    const char16_t unit = face.unicodeString().charAt(i);
    plainFace = unit != u'[' && unit != u']';
  }
  if (parsed && plainFace) {
    FXUnicodeString written;
    fxfontdesc2text(written, description);
    written += FXUnicodeString::fromUtf16(u" ");
    FXFontDesc again;
    if (!fxtext2fontdesc(again, written) ||
        !SameFields(description, again))
      __builtin_trap();
  }
  fuzz::ResetGlobals();
  return 0;
}
