#include "toolkit/core/colour_names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>

#include "core/message_catalogue.h"

// Constant-initialised, so that other modules' static objects find the colours in place; the
// names stay empty until the catalogue gives them.
FXNamedColor fxnamedcolors[kNamedColorCount] = {
#define COLOUR_WORD(word) {u"", word},
#include "toolkit/core/colour_words.inc"
#undef COLOUR_WORD
};

namespace {

constexpr uint32_t kColourWords[] = {
#define COLOUR_WORD(word) word,
#include "toolkit/core/colour_words.inc"
#undef COLOUR_WORD
};
static_assert(std::size(kColourWords) == kNamedColorCount);

// Catalogue slots of the names, run by run in table order.
struct SlotRun {
  int first;
  int last;
};
constexpr SlotRun kNameSlots[] = {
    {163, 178},   {327, 350},   {536, 566},   {655, 714},   {962, 968},
    {976, 1197},  {1218, 1227}, {1258, 1267}, {1269, 1273}, {1354, 1416},
    {1547, 1581}, {1619, 1626}, {1716, 1736}, {1987, 2025}, {2173, 2187},
    {2311, 2363}, {2415, 2434}, {2530, 2535}, {2635, 2641}, {2643, 2648}};

// No "#" form and no sane name is longer; longer texts are not colours.
constexpr int32_t kLongestColourText = 100;

// True once the names came from a loaded catalogue. Filling happens under the lock.
std::atomic<bool> g_named{false};
std::mutex g_fill_lock;

// The names are copies: a catalogue loaded again frees the texts of the one before. Never freed,
// so that the table stays whole for static objects destroyed at exit.
std::u16string* NameCopies() {
  static std::u16string* const copies = new std::u16string[kNamedColorCount];
  return copies;
}

bool NameBefore(const FXNamedColor& first, const FXNamedColor& second) {
  return FXUnicodeString::compareNoCaseTexts(first.name, second.name) < 0;
}

// Fills the table in slot order from the catalogue, or with empty names when none is loaded. A
// catalogue whose names are out of order (a translation) is sorted: the lookup bisects.
void FillTable() {
  const bool loaded = CatalogText(kNameSlots[0].first) != nullptr;
  std::u16string* copies = NameCopies();
  int index = 0;
  for (const SlotRun& run : kNameSlots) {
    for (int slot = run.first; slot <= run.last; ++slot, ++index) {
      const char16_t* name = loaded ? CatalogText(slot) : nullptr;
      copies[index] = name ? name : u"";
      fxnamedcolors[index] = {copies[index].c_str(), kColourWords[index]};
    }
  }
  if (!std::is_sorted(std::begin(fxnamedcolors), std::end(fxnamedcolors), NameBefore))
    std::stable_sort(std::begin(fxnamedcolors), std::end(fxnamedcolors), NameBefore);
  g_named.store(loaded, std::memory_order_release);
}

// Whether the table holds names; fills it on first use after the catalogue was loaded.
bool TableNamed() {
  if (g_named.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(g_fill_lock);
  if (!g_named.load(std::memory_order_relaxed) && CatalogText(kNameSlots[0].first) != nullptr)
    FillTable();
  return g_named.load(std::memory_order_relaxed);
}

int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// The "#" forms by length with the "#": digits a channel, channels, and the scale of a value.
struct HexForm {
  int32_t length;
  int digits;
  int channels;
  uint32_t multiplier;
  uint32_t divisor;
};
constexpr HexForm kHexForms[] = {
    {4, 1, 3, 17, 1},  {5, 1, 4, 17, 1},  {7, 2, 3, 1, 1},     {9, 2, 4, 1, 1},
    {10, 3, 3, 1, 16}, {13, 4, 3, 1, 257}, {17, 4, 4, 1, 257},
};

// The colour of a blank-free "#" form of `length` units; 0 for another length or a unit that
// is not a hexadecimal digit. Read by hand: the C library's wide scanner sets up a stream for
// every call, and settings files hold many colours.
uint32_t ColourOfHexForm(const char16_t* text, int32_t length) {
  const HexForm* form = std::find_if(std::begin(kHexForms), std::end(kHexForms),
                                     [length](const HexForm& f) { return f.length == length; });
  if (form == std::end(kHexForms)) return 0;
  uint32_t colour = form->channels == 3 ? 0xFF000000 : 0;
  const char16_t* digit = text + 1;
  for (int channel = 0; channel < form->channels; ++channel) {
    uint32_t value = 0;
    for (int i = 0; i < form->digits; ++i, ++digit) {
      const int nibble = HexValue(*digit);
      if (nibble < 0) return 0;
      value = value << 4 | uint32_t(nibble);
    }
    colour |= (value * form->multiplier / form->divisor & 0xFF) << (8 * channel);
  }
  return colour;
}

// The colour of the entry named `text` (any case), by bisection; 0 when none is.
uint32_t ColourOfName(const char16_t* text, int32_t length) {
  if (!TableNamed()) return 0;
  int low = 0;
  int high = kNamedColorCount - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order =
        u_strCaseCompare(text, length, fxnamedcolors[middle].name, -1, U_FOLD_CASE_DEFAULT, &status);
    if (order == 0) return fxnamedcolors[middle].color;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return 0;
}

char16_t HexDigit(uint32_t value) { return u"0123456789abcdef"[value & 0xF]; }

// Runs before main, after the catalogue's loader (which comes first of all initialisers).
struct NamedColoursInit {
  NamedColoursInit() { fxnamedcolorsinit(); }
} g_named_colours_init;

}  // namespace

void fxnamedcolorsinit() {
  std::lock_guard<std::mutex> lock(g_fill_lock);
  FillTable();
}

uint32_t fxnametocolor(const FXUnicodeString& text) {
  const icu::UnicodeString& units = text.unicodeString();
  char16_t copy[kLongestColourText + 1];
  int32_t length = 0;
  for (int32_t i = 0; i < units.length(); ++i) {
    const char16_t unit = units.charAt(i);
    if (u_isWhitespace(unit)) continue;
    if (length == kLongestColourText) return 0;
    copy[length++] = unit;
  }
  copy[length] = 0;
  if (length > 0 && copy[0] == u'#') return ColourOfHexForm(copy, length);
  return ColourOfName(copy, length);
}

FXUnicodeString fxcolortoname(uint32_t color) {
  if (color != 0 && color >> 24 != 255) return fxcolortohexform(color);
  if (TableNamed()) {
    for (const FXNamedColor& entry : fxnamedcolors)
      if (entry.color == color && entry.name[0] != 0) return FXUnicodeString::fromUtf16(entry.name);
  }
  return fxcolortohexform(color);
}

FXUnicodeString fxcolortohexform(uint32_t color) {
  const int channels = color >> 24 == 255 ? 3 : 4;
  char16_t text[10];
  int32_t length = 0;
  text[length++] = u'#';
  for (int channel = 0; channel < channels; ++channel) {
    const uint32_t value = color >> (8 * channel);
    text[length++] = HexDigit(value >> 4);
    text[length++] = HexDigit(value);
  }
  return FXUnicodeString::fromUtf16N(text, length);
}
