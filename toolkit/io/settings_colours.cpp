// Colour entries: names or "#" forms are read; the "#" form is written, which reads back the same
// under any catalogue, where a colour's name would follow the catalogue's language.

#include "toolkit/core/colour_names.h"
#include "toolkit/io/settings.h"

uint32_t FXSettings::readColorEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                    uint32_t defaultColour) const {
  const char16_t* text = entryText("readColorEntry", section, key);
  return text != nullptr ? fxnametocolor(FXUnicodeString::fromUtf16(text)) : defaultColour;
}

bool FXSettings::writeColorEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                 uint32_t colour) {
  return storeEntry("writeColorEntry", section, key, fxcolortohexform(colour));
}
