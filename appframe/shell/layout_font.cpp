// A group title's font from a layout's "font" element.

#include <algorithm>
#include <cstdint>

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/xml_shell_window.h"
#include "documents/xml_node.h"
#include "toolkit/draw/font_desc.h"

namespace {

// "+N" adds to the size and "-N" subtracts (both read as signed numbers); any other value is the
// size itself. A relative size never falls below 1: an unsigned size that wrapped made no font.
uint32_t readSize(const XMLNode& font, uint32_t size) {
  char16_t sign = font.GetAttributeText("size").charAt(0);
  if (sign != u'+' && sign != u'-') return font.GetAttributeUnsigned("size", size);
  int64_t result = int64_t(size) + font.GetAttributeInt("size");
  return static_cast<uint32_t>(std::clamp<int64_t>(result, 1, UINT32_MAX));
}

}  // namespace

void FXVXMLShellWindow::readFontDesc(const XMLNode& font, FXFontDesc& description) {
  getDefaultFontDesc(description);
  // Cut to the field less its terminator, the rest of the field cleared, so that whole
  // descriptions compare equal.
  if (font.HasAttribute("face"))
    description.setFace(FXUnicodeString::fromUnicodeString(font.GetAttributeText("face")));
  else
    description.setFace(description.getFace());
  if (!font.GetAttributeText("size").isEmpty()) description.size = readSize(font, description.size);
  description.weight = font.GetAttributeEnum("weight", kLayoutFontWeights, description.weight);
  description.slant = font.GetAttributeEnum("slant", kLayoutFontSlants, description.slant);
  description.flags = font.GetAttributeEnum("flags", kLayoutFontFlags, description.flags);
}
