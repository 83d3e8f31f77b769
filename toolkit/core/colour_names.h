#pragma once
// Colour words to text and back: the "#" hexadecimal forms and the named colours, whose names are
// message-catalogue texts. Colour words hold red in the low byte, then green, blue and alpha.
//
// The named-colour table is filled once the catalogue is loaded (at start-up, or on first use
// when the catalogue came later) and then only read; refilling it is for start-up and tests, with
// no other thread using the table.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

struct FXNamedColor {
  const char16_t* name;  // the catalogue text, copied: never null
  uint32_t color;
};

inline constexpr int kNamedColorCount = 658;

// In ascending case-insensitive order of their names: the name lookup bisects them.
extern FXNamedColor fxnamedcolors[kNamedColorCount];

// Fills the table's names from the message catalogue and sorts the table when the catalogue's
// names are out of order. Without a loaded catalogue the names stay empty and only "#" forms are
// read and written.
void fxnamedcolorsinit();

// A "#" form of 3, 4, 6, 8, 9, 12 or 16 hexadecimal digits or a table name in any case, white
// space anywhere ignored; 0 for anything else and for texts of more than 100 units.
uint32_t fxnametocolor(const FXUnicodeString& text);
// The table's first name for the colour, or its "#" form when none fits; opaque colours that no
// name has become "#rrggbb".
FXUnicodeString fxcolortoname(uint32_t color);
// "#rrggbb" with lower-case digits, or "#rrggbbaa" when the alpha is not 255.
FXUnicodeString fxcolortohexform(uint32_t color);
