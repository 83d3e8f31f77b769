#include "app/files/literal_text.h"

#include "core/markup.h"

FXUnicodeString literalMarkup(const FXUnicodeString& text) {
  return FXUnicodeString::fromUnicodeString(Processor::LiteralMarkup(text.unicodeString()));
}
