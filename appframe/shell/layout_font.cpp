// A group title's font from a layout's "font" element.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/xml_shell_window.h"
#include "core/number_format.h"
#include "documents/xml_node.h"
#include "toolkit/draw/font_desc.h"

namespace {

// "+N" adds N to the size and "-N" subtracts it, N read with the default locale's number format
// as the attribute readers read numbers; any other value is the size itself. A relative size never
// falls below 1: an unsigned size that wrapped made no font.
uint32_t readSize(const XMLNode& font, uint32_t size) {
  Processor::String value = font.GetAttributeText("size");
  char16_t sign = value.charAt(0);
  if (sign != u'+' && sign != u'-') return font.GetAttributeUnsigned("size", size);
  double change = Processor::CreateNumberFormat(0)->Parse(value.tempSubString(1), nullptr);
  if (!std::isfinite(change)) change = 0;
  double result = std::trunc(double(size) + (sign == u'+' ? change : -change));
  return static_cast<uint32_t>(std::clamp(result, 1.0, double(UINT32_MAX)));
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
