#include "toolkit/core/hot_keys.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

#include "graphics/keyboard.h"
#include "toolkit/text/unicode_string.h"

namespace {

constexpr uint32_t kShift = 1;
constexpr uint32_t kControl = 4;
constexpr uint32_t kAlt = 8;
constexpr uint32_t kBackSpace = 0xFF08;

// The unit at `index`, 0 past the end.
char16_t unitAt(const FXUnicodeString& text, int32_t index) {
  return index < text.length() ? text.unitAt(index) : char16_t(0);
}

char16_t lower(char16_t unit) { return char16_t(u_tolower(unit)); }
char16_t upper(char16_t unit) { return char16_t(u_toupper(unit)); }

bool isEnd(char16_t unit) { return unit == 0 || unit == u'\t' || unit == u'\n'; }
bool isSeparator(char16_t unit) { return unit == u'+' || unit == u'-' || unit == u' '; }
bool isDigit(char16_t unit) { return u_isdigit(unit); }

// Whether the text at `at` spells `word` (lower case, any case in the text).
bool spells(const FXUnicodeString& text, int32_t at, const char16_t* word) {
  for (; *word != 0; ++word, ++at) {
    if (lower(unitAt(text, at)) != *word) return false;
  }
  return true;
}

// A modifier word followed by its separator: consumes both and answers its bit, else 0.
uint32_t takeModifier(const FXUnicodeString& text, int32_t& at) {
  struct Word {
    const char16_t* text;
    int32_t length;
    uint32_t bit;
  };
  static constexpr Word kWords[] = {
      {u"ctl", 3, kControl}, {u"ctrl", 4, kControl}, {u"alt", 3, kAlt}, {u"shift", 5, kShift}};
  for (const Word& word : kWords) {
    if (spells(text, at, word.text) && isSeparator(unitAt(text, at + word.length))) {
      at += word.length + 1;
      return word.bit;
    }
  }
  return 0;
}

// The key code of the key name at `at`; 0 for a name that matches no rule.
uint32_t keyCode(const FXUnicodeString& text, int32_t at, uint32_t modifiers) {
  const char16_t u0 = unitAt(text, at);
  const char16_t u1 = unitAt(text, at + 1);
  const char16_t u2 = unitAt(text, at + 2);
  const bool functionKey = lower(u0) == u'f';
  // Kept to 16 bits: a key code never reaches into the modifier bits.
  if (functionKey && isDigit(u1) && isEnd(u2)) return (uint32_t(u1) + 0xFF8D) & 0xFFFF;
  if (functionKey && isDigit(u1) && isDigit(u2) && isEnd(unitAt(text, at + 3)))
    return (10 * uint32_t(u1) + uint32_t(u2) + 0xFDAD) & 0xFFFF;
  if (isEnd(u1)) return (modifiers & kShift) ? upper(u0) : lower(u0);
  if (spells(text, at, u"bk")) return kBackSpace;
  return 0;
}

}  // namespace

uint32_t fxparseaccel(const FXUnicodeString& text) {
  if (text.empty()) return 0;
  uint32_t modifiers = 0;
  int32_t at = 0;
  for (;;) {
    const char16_t unit = unitAt(text, at);
    if (isEnd(unit)) return 0;
    if (isSeparator(unit)) {
      ++at;
      continue;
    }
    if (const uint32_t bit = takeModifier(text, at)) {
      modifiers |= bit;
      continue;
    }
    return (modifiers << 16) | keyCode(text, at, modifiers);
  }
}

uint32_t fxfindhotkey(const FXUnicodeString& text) {
  for (int32_t at = 0; at < text.length(); ++at) {
    const char16_t unit = text.unitAt(at);
    if (unit == 0 || unit == u'\t') return 0;
    if (unit != u'&') continue;
    const char16_t marked = unitAt(text, at + 1);
    if (marked == u'&') {
      ++at;
      continue;
    }
    if (!u_isalpha(marked) && !isDigit(marked)) return 0;
    GrKeyboard* keyboard = GrKeyboard::current;
    if (keyboard == nullptr) return 0;
    return (uint32_t(keyboard->translateChar(lower(marked))) & 0xFFFF) | (kAlt << 16);
  }
  return 0;
}

int32_t fxfindhotkeyoffset(const FXUnicodeString& text) {
  const int32_t length = text.length();
  for (int32_t at = 0; at + 1 < length;) {
    const char16_t unit = text.unitAt(at);
    if (unit == u'\t') return -1;
    if (unit != u'&') {
      ++at;
      continue;
    }
    if (text.unitAt(at + 1) != u'&') return at;
    at += 2;
  }
  return -1;
}

FXUnicodeString fxhotkeyshowntext(const FXUnicodeString& text) {
  const int32_t length = text.length();
  const char16_t* const units = text.array();
  // Most captions have neither mark nor tab: they show as they are, sharing the text.
  const char16_t* const end = units + length;
  if (length > 0 && std::find_if(units, end, [](char16_t unit) {
                      return unit == u'&' || unit == u'\t';
                    }) == end)
    return text;
  std::u16string shown;
  shown.reserve(size_t(length));
  for (int32_t at = 0; at < length; ++at) {
    const char16_t unit = units[at];
    if (unit == u'\t') break;
    if (unit == u'&') {
      if (at + 1 >= length || units[at + 1] != u'&') continue;
      ++at;
    }
    shown.push_back(unit);
  }
  return shown.empty() ? FXUnicodeString()
                       : FXUnicodeString::fromUtf16N(shown.data(), int32_t(shown.size()));
}

int32_t fxhotkeyshownoffset(const FXUnicodeString& text) {
  const int32_t mark = fxfindhotkeyoffset(text);
  if (mark < 0) return -1;
  // Each "&&" before the mark shows as one unit.
  int32_t pairs = 0;
  for (int32_t at = 0; at < mark; ++at) {
    if (text.unitAt(at) != u'&') continue;
    ++pairs;
    ++at;
  }
  return mark - pairs;
}
