#pragma once
// FXUnicodeString: the toolkit's text, a one-word handle on a counted record that holds an ICU
// UnicodeString. Copies share the record (one count up, no allocation); the first change of a
// shared text makes the handle's record private (copy on write). One never-freed empty record,
// constant-initialised so that strings in other modules' static objects may point at it, stands
// for every empty text. Positions and lengths count UTF-16 code units.
//
// Threads: handles may be copied and released on any thread; one handle must not be changed on
// one thread while another thread copies that same handle. Number texts and the converter cache
// run on the GUI thread.
//
// Formats given to format(), vformat() and formatWide() are program literals. Catalogue texts and
// every other outside text travel as arguments ("%s"), never as the format: catalogue files can be
// overridden from the working directory.

#include <unicode/unistr.h>
#include <unicode/ucnv.h>

#include <cstdarg>
#include <cstdint>

#include "toolkit/text/handle_count.h"

class FXStream;

// The shared record: count of handles and the owned text.
struct FXUnicodeStringData {
  FXHandleCount count;
  icu::UnicodeString* text;
};

class FXUnicodeString {
 public:
  // Number-text styles of fromFloat and fromDouble.
  enum { FormatFixed = 0, FormatGeneral = 1, FormatExponent = 2 };

  // Construction.
  constexpr FXUnicodeString() noexcept : data_(&emptyRecord) {}
  FXUnicodeString(const FXUnicodeString& other) noexcept : data_(other.data_) {
    data_->count.take();
  }
  // A moved-from handle points at the empty record, as a default-made one does.
  FXUnicodeString(FXUnicodeString&& other) noexcept : data_(other.data_) {
    other.data_ = &emptyRecord;
  }
  ~FXUnicodeString() { release(data_); }

  static FXUnicodeString fromUtf16(const char16_t* text);
  static FXUnicodeString fromUtf16N(const char16_t* units, int32_t count);
  static FXUnicodeString fromChar(char16_t unit);
  static FXUnicodeString fromRepeatedChar(int32_t capacity, UChar32 codePoint, int32_t count);
  // A read-only alias of the caller's units, which must outlive every handle on it.
  static FXUnicodeString aliasUtf16(bool terminated, const char16_t* units, int32_t count);
  // The caller's writable buffer serves as the storage while the text fits in it.
  static FXUnicodeString wrapBuffer(char16_t* buffer, int32_t length, int32_t capacity);
  // A null code page is ICU's default converter, "" the invariant characters only. A name no
  // converter bears, or a conversion error, gives an invalid text.
  static FXUnicodeString fromCodepage(const char* bytes, const char* codepage);
  static FXUnicodeString fromCodepageN(const char* bytes, int32_t count, const char* codepage);
  static FXUnicodeString fromConverter(const char* bytes, int32_t count, UConverter* converter);
  // Each 32-bit unit is kept as its low 16 bits.
  static FXUnicodeString fromWide(const wchar_t* text);
  static FXUnicodeString fromUnicodeString(const icu::UnicodeString& text);
  static FXUnicodeString fromConcat(const char16_t* first, const char16_t* second);

  // Assignment.
  FXUnicodeString& operator=(const FXUnicodeString& other) noexcept {
    if (data_ == other.data_) return *this;
    release(data_);
    data_ = other.data_;
    data_->count.take();
    return *this;
  }
  FXUnicodeString& operator=(FXUnicodeString&& other) noexcept {
    if (this != &other) {
      release(data_);
      data_ = other.data_;
      other.data_ = &emptyRecord;
    }
    return *this;
  }
  FXUnicodeString& assignUtf16(const char16_t* text);
  FXUnicodeString& assignChar(char16_t unit);
  FXUnicodeString& assignCodePoint(UChar32 codePoint);
  FXUnicodeString& assignUnicodeString(const icu::UnicodeString& text);
  FXUnicodeString& assignCodepage(const char* bytes, const char* codepage);
  FXUnicodeString& assignCodepageN(const char* bytes, int32_t count, const char* codepage);

  // Access and copying out.
  int32_t length() const { return data_->text->length(); }
  bool empty() const { return length() == 0; }
  // The units followed by a NUL unit; null for an invalid text. Owned by the string, valid until
  // it changes.
  const char16_t* text() const;
  // The units without a terminator; null for an invalid text or while the buffer is open.
  const char16_t* array() const { return data_->text->getBuffer(); }
  char16_t charAt(int32_t index) const { return data_->text->charAt(index); }
  char16_t unitAt(int32_t index) const { return data_->text->charAt(index); }
  FXUnicodeString& setCharAt(int32_t index, char16_t unit);
  char16_t* getBuffer(int32_t minCapacity);
  void releaseBuffer(int32_t newLength);
  void extract(int32_t start, int32_t count, FXUnicodeString& destination) const;
  void copyUnits(int32_t start, int32_t count, char16_t* destination, int32_t destinationStart) const;
  int32_t toUtf16(char16_t* destination, int32_t capacity) const;
  int32_t toCodepage(char* destination, int32_t capacity, const char* codepage) const;
  // No capacity limit: the caller's buffer must hold the result; a null destination measures.
  int32_t toCodepageRange(int32_t start, int32_t count, char* destination, const char* codepage) const;
  int32_t toCodepageRangeN(int32_t start, int32_t count, char* destination, int32_t capacity,
                           const char* codepage) const;
  int32_t toConverter(char* destination, int32_t capacity, UConverter* converter) const;
  const icu::UnicodeString& unicodeString() const { return *data_->text; }

  // Searching: the index of the match's first unit, or -1. An empty or invalid needle is never
  // found.
  int32_t indexOfChar(char16_t unit) const;
  int32_t lastIndexOfChar(char16_t unit) const;
  int32_t indexOfCharFrom(char16_t unit, int32_t start) const;
  int32_t lastIndexOfCharFrom(char16_t unit, int32_t start) const;
  int32_t lastIndexOfCharBefore(char16_t unit, int32_t limit) const;
  int32_t indexOf(const FXUnicodeString& needle) const;
  int32_t lastIndexOf(const FXUnicodeString& needle) const;
  int32_t indexOfUtf16From(const char16_t* needle, int32_t start) const;
  int32_t lastIndexOfUtf16(const char16_t* needle) const;
  int32_t lastIndexOfUtf16N(const char16_t* units, int32_t count) const;
  int32_t lastIndexOfUtf16NFrom(const char16_t* units, int32_t count, int32_t start) const;
  int32_t lastIndexOfUtf16NBefore(const char16_t* units, int32_t count, int32_t limit) const;

  // Fields of a delimited text.
  FXUnicodeString section(int32_t n, char16_t delimiter) const;
  FXUnicodeString sectionFrom(int32_t n, char16_t delimiter, int32_t& position) const;
  FXUnicodeString sectionRemoving(int32_t n, char16_t delimiter, char16_t removed) const;
  FXUnicodeString beforeNth(char16_t unit, int32_t n) const;
  FXUnicodeString afterNth(char16_t unit, int32_t n) const;

  // Changing in place; each returns the string.
  FXUnicodeString& appendChar(char16_t unit) {
    edit().append(unit);
    return *this;
  }
  FXUnicodeString& appendCharAlt(char16_t unit);
  FXUnicodeString& appendCodePoint(UChar32 codePoint);
  FXUnicodeString& append(const FXUnicodeString& other);
  FXUnicodeString& operator+=(const FXUnicodeString& other) { return append(other); }
  FXUnicodeString& appendUtf16(const char16_t* text);
  FXUnicodeString& appendUtf16N(const char16_t* units, int32_t count) {
    edit().append(units, count);
    return *this;
  }
  FXUnicodeString& appendUtf16Range(const char16_t* units, int32_t start, int32_t count);
  FXUnicodeString& prependString(const FXUnicodeString& other);
  FXUnicodeString& prependUnit(char16_t unit);
  FXUnicodeString& prependRepeated(char16_t unit, int32_t n);
  FXUnicodeString& insert(int32_t position, const FXUnicodeString& other);
  FXUnicodeString& insertRange(int32_t position, const FXUnicodeString& other, int32_t start,
                               int32_t count);
  FXUnicodeString& insertUtf16N(int32_t position, const char16_t* units, int32_t count);
  FXUnicodeString& insertChar(int32_t position, char16_t unit);
  FXUnicodeString& insertCodePoint(int32_t position, UChar32 codePoint);
  FXUnicodeString& replace(int32_t start, int32_t count, const FXUnicodeString& other);
  FXUnicodeString& replaceWithRange(int32_t start, int32_t count, const FXUnicodeString& other,
                                    int32_t otherStart, int32_t otherCount);
  FXUnicodeString& replaceUtf16N(int32_t start, int32_t count, const char16_t* units,
                                 int32_t unitCount);
  FXUnicodeString& replaceChar(int32_t start, int32_t count, char16_t unit);
  FXUnicodeString& replaceCodePoint(int32_t start, int32_t count, UChar32 codePoint);
  FXUnicodeString& replaceAll(const FXUnicodeString& oldText, const FXUnicodeString& newText);
  // A start of 0 or less with the count 2147483647 empties the text and makes an invalid one valid.
  FXUnicodeString& remove(int32_t start, int32_t count);
  FXUnicodeString& removeBetween(int32_t start, int32_t limit);
  bool truncate(int32_t n) { return edit().truncate(n); }
  FXUnicodeString& clear();
  FXUnicodeString& trim();
  FXUnicodeString& upper();
  FXUnicodeString& lower();
  FXUnicodeString& title();

  // New strings from old.
  FXUnicodeString left(int32_t n) const;
  FXUnicodeString right(int32_t n) const;
  FXUnicodeString mid(int32_t start, int32_t count) const;
  static FXUnicodeString concat(const FXUnicodeString& first, const FXUnicodeString& second);
  static FXUnicodeString concatUtf16(const FXUnicodeString& first, const char16_t* second);
  static FXUnicodeString concatChar(const FXUnicodeString& first, char16_t second);
  static FXUnicodeString prependUtf16(const char16_t* first, const FXUnicodeString& second);
  static FXUnicodeString prependChar(char16_t first, const FXUnicodeString& second);

  // Comparisons in code-unit order: -1, 0 or 1. An invalid text orders before every valid one.
  int32_t compare(const FXUnicodeString& other) const;
  int32_t compareUtf16(const char16_t* text) const;
  int32_t compareUtf16N(const char16_t* units, int32_t count) const;
  int32_t compareRange(int32_t start, int32_t count, const FXUnicodeString& other) const;
  static int32_t compareStrings(const FXUnicodeString& first, const FXUnicodeString& second);
  int32_t compareUtf16Prefix(const char16_t* units, int32_t n) const;
  int32_t comparePrefix(const FXUnicodeString& other, int32_t n) const;
  bool operator==(const FXUnicodeString& other) const { return *data_->text == *other.data_->text; }
  bool operator!=(const FXUnicodeString& other) const { return !(*this == other); }
  bool operator<(const FXUnicodeString& other) const { return compare(other) < 0; }
  bool operator>(const FXUnicodeString& other) const { return compare(other) > 0; }
  bool operator<=(const FXUnicodeString& other) const { return compare(other) <= 0; }
  bool operator>=(const FXUnicodeString& other) const { return compare(other) >= 0; }

  // Case-insensitive comparisons (ICU default case folding): -1, 0 or 1. Where a string and units
  // are both given, the sign is that of the string compared with the units.
  int32_t compareNoCase(const FXUnicodeString& other) const;
  int32_t compareNoCaseUtf16(const char16_t* text) const;
  int32_t compareNoCaseUtf16N(const char16_t* units, int32_t count) const;
  int32_t compareNoCaseUtf16Alt(const char16_t* text) const;
  int32_t compareNoCaseUtf16NAlt(const char16_t* units, int32_t count) const;
  int32_t caseCompare(const FXUnicodeString& other) const;
  int32_t caseCompareUtf16(const char16_t* text) const;
  // This string against the first n units of the other.
  int32_t caseCompareN(const FXUnicodeString& other, int32_t n) const;
  // The string against the first n of the units.
  static int32_t compareNoCaseUnits(const char16_t* units, const FXUnicodeString& string, int32_t n);
  static int32_t compareNoCaseUtf16With(const char16_t* text, const FXUnicodeString& string);
  static int32_t compareNoCaseTexts(const char16_t* first, const char16_t* second);

  // The first operand's unit minus the second's at the first difference, stopping after a NUL.
  static int32_t compareTexts(const char16_t* first, const char16_t* second);
  static int32_t compareUtf16With(const char16_t* text, const FXUnicodeString& string);
  static int32_t compareTextsN(const char16_t* first, const char16_t* second, int32_t n);
  static int32_t compareUtf16WithN(const char16_t* text, const FXUnicodeString& string, int32_t n);

  // Formatting through the C library's wide formatter, in the process's locale. In format and
  // vformat the format is UTF-16 and each plain "%s" takes a NUL-terminated wchar_t text; in
  // formatWide the wchar_t format reaches the formatter unchanged ("%s" is an 8-bit text there,
  // "%ls" a wide one). A formatter failure (32,767 units or more, a bad conversion) leaves the
  // string valid and empty.
  FXUnicodeString& format(const char16_t* format, ...);
  FXUnicodeString& vformat(const char16_t* format, va_list arguments);
  FXUnicodeString& formatWide(const wchar_t* format, ...);

  // Number texts. Base 10 goes through ICU's number format of the default locale; other bases
  // (2 to 16) write the unsigned 32-bit value with the digits 0-9A-F.
  static FXUnicodeString fromInt(int32_t value, int32_t base = 10);
  static FXUnicodeString fromUnsigned(uint32_t value, int32_t base = 10);
  static FXUnicodeString fromFloat(float value, int32_t precision, int32_t style);
  static FXUnicodeString fromDouble(double value, int32_t precision, int32_t style);
  // Parsed by the default locale's number format; 0 when the text holds no number. Values outside
  // the type are pinned to its range (toUnsigned keeps the low 32 bits).
  int32_t toInt() const;
  uint32_t toUnsigned() const;
  float toFloat() const;
  double toDouble() const;
  // Parsed by strtol/strtoul; the flag is true only when every unit was taken.
  long toLong(int32_t base, bool* ok = nullptr) const;
  unsigned long toULong(int32_t base, bool* ok = nullptr) const;

  // Stream form: a 32-bit unit count and the units, in the writer's byte order.
  // Loading appends to the string; a count beyond the stream's bytes is a short read.
  static void save(FXStream& stream, const FXUnicodeString& string);
  static void load(FXStream& stream, FXUnicodeString& string);

  // The copy-on-write step. Flag bits: 1 the old text is not needed, 2 the text must end empty.
  void detach(uint32_t flags);

  // Module start-up and exit steps; run by the module's static initialiser and at exit.
  static void initModule();
  static void releaseFormats();
  static void releaseEmpty();

 private:
  friend class FXUnicodeStringProbe;  // the tests' view of the records

  static FXUnicodeStringData emptyRecord;
  // The module's static initialiser: runs initModule before any other dynamic initialiser.
  struct StaticInit;
  static StaticInit staticInit;

  static void release(FXUnicodeStringData* data) noexcept {
    if (data == &emptyRecord) return;
    if (data->count.drop()) destroy(data);
  }
  static void destroy(FXUnicodeStringData* data) noexcept;
  static FXUnicodeStringData* makeRecord(icu::UnicodeString* text);
  explicit FXUnicodeString(icu::UnicodeString* text);

  // The text to change, made private first. A private record needs no detach step unless it
  // must be emptied.
  icu::UnicodeString& edit(uint32_t flags = 0) {
    if (data_ == &emptyRecord || (flags & 2) || data_->count.load() != 1)
      detach(flags);
    return *data_->text;
  }
  const icu::UnicodeString& view() const { return *data_->text; }

  FXUnicodeStringData* data_;
};
