// Searching, fields of delimited texts and comparisons.
#include "toolkit/text/unicode_string.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace {

constexpr char16_t kNoUnits[1] = {0};

const char16_t* orEmpty(const char16_t* text) { return text ? text : kNoUnits; }

int32_t sign(int32_t value) { return (value > 0) - (value < 0); }

int32_t textLength(const char16_t* text) { return text ? u_strlen(text) : 0; }

}  // namespace

// Searching.

int32_t FXUnicodeString::indexOfChar(char16_t unit) const { return view().indexOf(unit); }

int32_t FXUnicodeString::lastIndexOfChar(char16_t unit) const { return view().lastIndexOf(unit); }

int32_t FXUnicodeString::indexOfCharFrom(char16_t unit, int32_t start) const {
  return view().indexOf(unit, start);
}

int32_t FXUnicodeString::lastIndexOfCharFrom(char16_t unit, int32_t start) const {
  return view().lastIndexOf(unit, start);
}

int32_t FXUnicodeString::lastIndexOfCharBefore(char16_t unit, int32_t limit) const {
  return view().lastIndexOf(unit, 0, std::max(limit, 0));
}

int32_t FXUnicodeString::indexOf(const FXUnicodeString& needle) const {
  return view().indexOf(needle.view());
}

int32_t FXUnicodeString::lastIndexOf(const FXUnicodeString& needle) const {
  return view().lastIndexOf(needle.view());
}

int32_t FXUnicodeString::indexOfUtf16From(const char16_t* needle, int32_t start) const {
  const int32_t count = textLength(needle);
  if (count == 0) return -1;
  return view().indexOf(needle, count, start);
}

int32_t FXUnicodeString::lastIndexOfUtf16(const char16_t* needle) const {
  return lastIndexOfUtf16N(needle, textLength(needle));
}

int32_t FXUnicodeString::lastIndexOfUtf16N(const char16_t* units, int32_t count) const {
  return lastIndexOfUtf16NFrom(units, count, 0);
}

int32_t FXUnicodeString::lastIndexOfUtf16NFrom(const char16_t* units, int32_t count,
                                               int32_t start) const {
  if (!units || count <= 0) return -1;
  return view().lastIndexOf(units, count, start);
}

int32_t FXUnicodeString::lastIndexOfUtf16NBefore(const char16_t* units, int32_t count,
                                                 int32_t limit) const {
  if (!units || count <= 0) return -1;
  return view().lastIndexOf(units, count, 0, std::max(limit, 0));
}

// Fields.

FXUnicodeString FXUnicodeString::section(int32_t n, char16_t delimiter) const {
  int32_t position = 0;
  return sectionFrom(n, delimiter, position);
}

FXUnicodeString FXUnicodeString::sectionFrom(int32_t n, char16_t delimiter,
                                             int32_t& position) const {
  const int32_t size = length();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t found = indexOfCharFrom(delimiter, std::clamp(position, 0, size));
    if (found < 0) return FXUnicodeString();
    position = found + 1;
  }
  if (position == -1) return FXUnicodeString();
  const int32_t start = std::clamp(position, 0, size);
  const int32_t found = indexOfCharFrom(delimiter, start);
  const int32_t end = found < 0 ? size : found;
  position = end + 1;
  return mid(start, end - start);
}

FXUnicodeString FXUnicodeString::sectionRemoving(int32_t n, char16_t delimiter,
                                                 char16_t removed) const {
  FXUnicodeString field = section(n, delimiter);
  for (int32_t at = field.indexOfChar(removed); at >= 0; at = field.indexOfCharFrom(removed, at))
    field.remove(at, 1);
  return field;
}

// The index of the n-th occurrence of the unit from the start (n > 0) or from the end (n < 0).
static int32_t nthIndex(const FXUnicodeString& text, char16_t unit, int32_t n) {
  int32_t at = n > 0 ? -1 : text.length();
  for (int32_t count = n > 0 ? n : -n; count > 0; --count) {
    at = n > 0 ? text.indexOfCharFrom(unit, at + 1) : text.lastIndexOfCharBefore(unit, at);
    if (at < 0) return -1;
  }
  return at;
}

FXUnicodeString FXUnicodeString::beforeNth(char16_t unit, int32_t n) const {
  if (n == 0) return FXUnicodeString();
  const int32_t at = nthIndex(*this, unit, n);
  if (at < 0) return n > 0 ? *this : FXUnicodeString();
  return left(at);
}

FXUnicodeString FXUnicodeString::afterNth(char16_t unit, int32_t n) const {
  if (n == 0) return FXUnicodeString();
  const int32_t at = nthIndex(*this, unit, n);
  if (at < 0) return n > 0 ? FXUnicodeString() : *this;
  return mid(at + 1, length() - at - 1);
}

// Comparisons in code-unit order.

int32_t FXUnicodeString::compare(const FXUnicodeString& other) const {
  return view().compare(other.view());
}

int32_t FXUnicodeString::compareUtf16(const char16_t* text) const {
  return view().compare(orEmpty(text), textLength(text));
}

int32_t FXUnicodeString::compareUtf16N(const char16_t* units, int32_t count) const {
  return view().compare(orEmpty(units), units ? std::max(count, 0) : 0);
}

int32_t FXUnicodeString::compareRange(int32_t start, int32_t count,
                                      const FXUnicodeString& other) const {
  return view().compare(start, count, other.view());
}

int32_t FXUnicodeString::compareStrings(const FXUnicodeString& first,
                                        const FXUnicodeString& second) {
  return first.compare(second);
}

int32_t FXUnicodeString::compareUtf16Prefix(const char16_t* units, int32_t n) const {
  return view().compare(0, n, orEmpty(units), 0, units ? std::max(n, 0) : 0);
}

int32_t FXUnicodeString::comparePrefix(const FXUnicodeString& other, int32_t n) const {
  return view().compare(0, n, other.view(), 0, n);
}

// Case-insensitive comparisons.

int32_t FXUnicodeString::compareNoCase(const FXUnicodeString& other) const {
  return sign(view().caseCompare(other.view(), U_FOLD_CASE_DEFAULT));
}

int32_t FXUnicodeString::compareNoCaseUtf16(const char16_t* text) const {
  return compareNoCaseUtf16N(text, textLength(text));
}

int32_t FXUnicodeString::compareNoCaseUtf16N(const char16_t* units, int32_t count) const {
  return sign(view().caseCompare(orEmpty(units), units ? std::max(count, 0) : 0,
                                 U_FOLD_CASE_DEFAULT));
}

int32_t FXUnicodeString::compareNoCaseUtf16Alt(const char16_t* text) const {
  return compareNoCaseUtf16(text);
}

int32_t FXUnicodeString::compareNoCaseUtf16NAlt(const char16_t* units, int32_t count) const {
  return compareNoCaseUtf16N(units, count);
}

int32_t FXUnicodeString::caseCompare(const FXUnicodeString& other) const {
  return compareNoCase(other);
}

int32_t FXUnicodeString::caseCompareUtf16(const char16_t* text) const {
  return compareNoCaseUtf16(text);
}

int32_t FXUnicodeString::caseCompareN(const FXUnicodeString& other, int32_t n) const {
  return sign(view().caseCompare(0, length(), other.view(), 0, n, U_FOLD_CASE_DEFAULT));
}

int32_t FXUnicodeString::compareNoCaseUnits(const char16_t* units, const FXUnicodeString& string,
                                            int32_t n) {
  return string.compareNoCaseUtf16N(units, n);
}

int32_t FXUnicodeString::compareNoCaseUtf16With(const char16_t* text,
                                                const FXUnicodeString& string) {
  return string.compareNoCaseUtf16(text);
}

int32_t FXUnicodeString::compareNoCaseTexts(const char16_t* first, const char16_t* second) {
  UErrorCode status = U_ZERO_ERROR;
  return sign(u_strCaseCompare(orEmpty(first), -1, orEmpty(second), -1, U_FOLD_CASE_DEFAULT,
                               &status));
}

// Unit differences of NUL-terminated texts.

int32_t FXUnicodeString::compareTextsN(const char16_t* first, const char16_t* second, int32_t n) {
  first = orEmpty(first);
  second = orEmpty(second);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t difference = int32_t(first[i]) - int32_t(second[i]);
    if (difference != 0 || first[i] == 0) return difference;
  }
  return 0;
}

int32_t FXUnicodeString::compareTexts(const char16_t* first, const char16_t* second) {
  return compareTextsN(first, second, INT32_MAX);
}

int32_t FXUnicodeString::compareUtf16With(const char16_t* text, const FXUnicodeString& string) {
  return compareTexts(text, string.text());
}

int32_t FXUnicodeString::compareUtf16WithN(const char16_t* text, const FXUnicodeString& string,
                                            int32_t n) {
  return compareTextsN(text, string.text(), n);
}
