#include "diskadmin/da_texts.h"

#include <vector>

#include "core/message_catalogue.h"

namespace diskadmin {

FXUnicodeString catalogue(int slot) {
  const char16_t* text = CatalogText(slot);
  return FXUnicodeString::fromUtf16(text != nullptr ? text : u"");
}

FXUnicodeString pattern(int slot, std::initializer_list<MessageArg> arguments) {
  std::vector<MessageArg> cells(arguments);
  return formatMessage(catalogue(slot), cells.data(), int(cells.size()));
}

// Most engine texts of an item are empty: those share the one empty record instead of a copy.
FXUnicodeString fromProcessorString(const Processor::String& text) {
  if (text.isEmpty()) return FXUnicodeString();
  return FXUnicodeString::fromUnicodeString(text);
}

FXUnicodeString fromCodePage(const char* text) {
  if (text == nullptr) return FXUnicodeString();
  return FXUnicodeString::fromCodepage(text, nullptr);
}

}  // namespace diskadmin
