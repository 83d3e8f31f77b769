// The changing operations and the new strings made from old ones.
#include "toolkit/text/unicode_string.h"

#include <algorithm>
#include <climits>

FXUnicodeString& FXUnicodeString::appendCharAlt(char16_t unit) { return appendChar(unit); }

FXUnicodeString& FXUnicodeString::appendCodePoint(UChar32 codePoint) {
  edit().append(codePoint);
  return *this;
}

FXUnicodeString& FXUnicodeString::append(const FXUnicodeString& other) {
  // Appending a string to itself: hold its record, since the detach may release it.
  FXUnicodeString keep(other);
  edit().append(keep.view());
  return *this;
}

FXUnicodeString& FXUnicodeString::appendUtf16(const char16_t* text) {
  if (text) edit().append(text, -1);
  else detach(0);
  return *this;
}

FXUnicodeString& FXUnicodeString::appendUtf16Range(const char16_t* units, int32_t start,
                                                   int32_t count) {
  edit().append(units, start, count);
  return *this;
}

FXUnicodeString& FXUnicodeString::prependString(const FXUnicodeString& other) {
  FXUnicodeString keep(other);
  edit().insert(0, keep.view());
  return *this;
}

FXUnicodeString& FXUnicodeString::prependUnit(char16_t unit) {
  edit().insert(0, unit);
  return *this;
}

FXUnicodeString& FXUnicodeString::prependRepeated(char16_t unit, int32_t n) {
  icu::UnicodeString& text = edit();
  if (n > 0) text.insert(0, icu::UnicodeString(n, UChar32(unit), n));
  return *this;
}

FXUnicodeString& FXUnicodeString::insert(int32_t position, const FXUnicodeString& other) {
  FXUnicodeString keep(other);
  edit().insert(position, keep.view());
  return *this;
}

FXUnicodeString& FXUnicodeString::insertRange(int32_t position, const FXUnicodeString& other,
                                              int32_t start, int32_t count) {
  FXUnicodeString keep(other);
  edit().insert(position, keep.view(), start, count);
  return *this;
}

FXUnicodeString& FXUnicodeString::insertUtf16N(int32_t position, const char16_t* units,
                                               int32_t count) {
  edit().insert(position, units, count);
  return *this;
}

FXUnicodeString& FXUnicodeString::insertChar(int32_t position, char16_t unit) {
  edit().insert(position, unit);
  return *this;
}

FXUnicodeString& FXUnicodeString::insertCodePoint(int32_t position, UChar32 codePoint) {
  edit().insert(position, codePoint);
  return *this;
}

FXUnicodeString& FXUnicodeString::replace(int32_t start, int32_t count,
                                          const FXUnicodeString& other) {
  FXUnicodeString keep(other);
  edit().replace(start, count, keep.view());
  return *this;
}

FXUnicodeString& FXUnicodeString::replaceWithRange(int32_t start, int32_t count,
                                                   const FXUnicodeString& other,
                                                   int32_t otherStart, int32_t otherCount) {
  FXUnicodeString keep(other);
  edit().replace(start, count, keep.view(), otherStart, otherCount);
  return *this;
}

FXUnicodeString& FXUnicodeString::replaceUtf16N(int32_t start, int32_t count,
                                                const char16_t* units, int32_t unitCount) {
  edit().replace(start, count, units, unitCount);
  return *this;
}

FXUnicodeString& FXUnicodeString::replaceChar(int32_t start, int32_t count, char16_t unit) {
  edit().replace(start, count, unit);
  return *this;
}

FXUnicodeString& FXUnicodeString::replaceCodePoint(int32_t start, int32_t count,
                                                   UChar32 codePoint) {
  edit().replace(start, count, codePoint);
  return *this;
}

FXUnicodeString& FXUnicodeString::replaceAll(const FXUnicodeString& oldText,
                                             const FXUnicodeString& newText) {
  FXUnicodeString keepOld(oldText), keepNew(newText);
  edit().findAndReplace(keepOld.view(), keepNew.view());
  return *this;
}

FXUnicodeString& FXUnicodeString::remove(int32_t start, int32_t count) {
  edit().remove(start, count);
  return *this;
}

FXUnicodeString& FXUnicodeString::removeBetween(int32_t start, int32_t limit) {
  edit().removeBetween(start, limit);
  return *this;
}

FXUnicodeString& FXUnicodeString::clear() {
  detach(3);
  return *this;
}

FXUnicodeString& FXUnicodeString::trim() {
  edit().trim();
  return *this;
}

FXUnicodeString& FXUnicodeString::upper() {
  edit().toUpper();
  return *this;
}

FXUnicodeString& FXUnicodeString::lower() {
  edit().toLower();
  return *this;
}

FXUnicodeString& FXUnicodeString::title() {
  edit().toTitle(nullptr);
  return *this;
}

// New strings from old.

FXUnicodeString FXUnicodeString::left(int32_t n) const { return mid(0, n); }

FXUnicodeString FXUnicodeString::right(int32_t n) const {
  const int32_t size = length();
  const int32_t count = std::clamp(n, 0, size);
  return mid(size - count, count);
}

FXUnicodeString FXUnicodeString::mid(int32_t start, int32_t count) const {
  return FXUnicodeString(new icu::UnicodeString(view(), start, count));
}

FXUnicodeString FXUnicodeString::concat(const FXUnicodeString& first,
                                        const FXUnicodeString& second) {
  FXUnicodeString result(first);
  result.append(second);
  return result;
}

FXUnicodeString FXUnicodeString::concatUtf16(const FXUnicodeString& first, const char16_t* second) {
  FXUnicodeString result(first);
  result.appendUtf16(second);
  return result;
}

FXUnicodeString FXUnicodeString::concatChar(const FXUnicodeString& first, char16_t second) {
  FXUnicodeString result(first);
  result.appendChar(second);
  return result;
}

FXUnicodeString FXUnicodeString::prependUtf16(const char16_t* first,
                                              const FXUnicodeString& second) {
  FXUnicodeString result = fromUtf16(first);
  result.append(second);
  return result;
}

FXUnicodeString FXUnicodeString::prependChar(char16_t first, const FXUnicodeString& second) {
  FXUnicodeString result = fromChar(first);
  result.append(second);
  return result;
}
