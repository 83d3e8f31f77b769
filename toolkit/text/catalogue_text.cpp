#include "toolkit/text/catalogue_text.h"

#include "core/message_catalogue.h"

FXUnicodeString fxcataloguetext(int32_t slot) {
  const char16_t* text = CatalogText(slot);
  return text != nullptr ? FXUnicodeString::fromUtf16(text) : FXUnicodeString();
}
