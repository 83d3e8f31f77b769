#include "toolkit/core/colour_names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>

#include "core/message_catalogue.h"
#include "toolkit/core/wide_text.h"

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

// The names are copies: a catalogue loaded again frees the texts of the one before.
std::u16string* NameCopies() {
  static std::u16string copies[kNamedColorCount];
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

bool IsHexDigit(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') ||
         (unit >= u'A' && unit <= u'F');
}

// The "#" forms by length with the "#": digits per channel, channels, and the scale of a value.
struct HexForm {
  int32_t length;
  const wchar_t* format;
  int channels;
  uint32_t multiplier;
  uint32_t divisor;
};
constexpr HexForm kHexForms[] = {
    {4, L"%01x%01x%01x", 3, 17, 1},          {5, L"%01x%01x%01x%01x", 4, 17, 1},
    {7, L"%02x%02x%02x", 3, 1, 1},           {9, L"%02x%02x%02x%02x", 4, 1, 1},
    {10, L"%03x%03x%03x", 3, 1, 16},         {13, L"%04x%04x%04x", 3, 1, 257},
    {17, L"%04x%04x%04x%04x", 4, 1, 257},
};

// The colour of a blank-free "#" form of `length` units; 0 for another length or a unit that
// is not a hexadecimal digit.
uint32_t ColourOfHexForm(const char16_t* text, int32_t length) {
  const HexForm* form = std::find_if(std::begin(kHexForms), std::end(kHexForms),
                                     [length](const HexForm& f) { return f.length == length; });
  if (form == std::end(kHexForms) || !std::all_of(text + 1, text + length, IsHexDigit)) return 0;
  unsigned values[4] = {0, 0, 0, 255};
  if (fxscanwide(text + 1, form->format, &values[0], &values[1], &values[2], &values[3]) !=
      form->channels)
    return 0;
  uint32_t colour = 0;
  for (int channel = 0; channel < 4; ++channel) {
    const uint32_t value =
        channel < form->channels ? values[channel] * form->multiplier / form->divisor : 255;
    colour |= (value & 0xFF) << (8 * channel);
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
