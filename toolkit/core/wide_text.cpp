#include "toolkit/core/wide_text.h"

#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"

namespace {

size_t lengthOf(const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// A wide copy of `text` from fxmalloc, or none when memory runs out; given back with fxfree.
wchar_t* wideCopy(const char16_t* text) {
  wchar_t* copy = nullptr;
  if (fxmalloc(&copy, (lengthOf(text) + 1) * sizeof(wchar_t)) == 0) return nullptr;
  fxutf16towide(copy, text);
  return copy;
}

int32_t scanWide(const char16_t* text, const wchar_t* format, va_list arguments) {
  wchar_t* wideText = wideCopy(text);
  if (wideText == nullptr) return EOF;
  int32_t assigned = std::vswscanf(wideText, format, arguments);
  fxfree(&wideText);
  return assigned;
}

// The formatted text, or false when it cannot be formatted.
bool formatWide(std::wstring& text, const wchar_t* format, va_list arguments) {
  // swprintf tells only that the text did not fit, not how long it is: grow until it fits.
  for (size_t room = 256; room <= (size_t{1} << 24); room *= 2) {
    text.resize(room);
    va_list attempt;
    va_copy(attempt, arguments);
    int written = std::vswprintf(text.data(), room, format, attempt);
    va_end(attempt);
    if (written >= 0) {
      text.resize(static_cast<size_t>(written));
      return true;
    }
  }
  return false;
}

bool toMultibyte(std::string& bytes, const std::wstring& text) {
  std::mbstate_t state{};
  char character[MB_LEN_MAX];
  for (wchar_t unit : text) {
    size_t length = std::wcrtomb(character, unit, &state);
    if (length == static_cast<size_t>(-1)) return false;
    bytes.append(character, length);
  }
  return true;
}

}  // namespace

void fxutf16towide(wchar_t* destination, const char16_t* text) {
  while ((*destination++ = static_cast<wchar_t>(*text++)) != 0) {
  }
}

void fxutf16towiden(wchar_t* destination, const char16_t* text, int32_t count) {
  int32_t written = 0;
  for (; written < count && text[written] != 0; ++written) {
    destination[written] = static_cast<wchar_t>(text[written]);
  }
  if (written < count) destination[written] = 0;
}

void fxwidetoutf16(char16_t* destination, const wchar_t* text) {
  while ((*destination++ = static_cast<char16_t>(*text++)) != 0) {
  }
}

void fxwidetoutf16n(char16_t* destination, const wchar_t* text, int32_t count) {
  int32_t written = 0;
  for (; written < count && text[written] != 0; ++written) {
    destination[written] = static_cast<char16_t>(text[written]);
  }
  if (written < count) destination[written] = 0;
}

int32_t fxscanwide(const char16_t* text, const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int32_t assigned = scanWide(text, format, arguments);
  va_end(arguments);
  return assigned;
}

int32_t fxscanutf16(const char16_t* text, const char16_t* format, ...) {
  wchar_t* wideFormat = wideCopy(format);
  if (wideFormat == nullptr) return EOF;
  va_list arguments;
  va_start(arguments, format);
  int32_t assigned = scanWide(text, wideFormat, arguments);
  va_end(arguments);
  fxfree(&wideFormat);
  return assigned;
}

int32_t fxprintutf16n(char16_t* buffer, int32_t size, const char16_t* format, va_list arguments) {
  if (size <= 0) return -1;
  wchar_t* wideFormat = wideCopy(format);
  std::vector<wchar_t> wideText(static_cast<size_t>(size));
  int written = -1;
  if (wideFormat != nullptr) {
    written = std::vswprintf(wideText.data(), wideText.size(), wideFormat, arguments);
  }
  fxfree(&wideFormat);
  if (written < 0) return -1;
  fxwidetoutf16(buffer, wideText.data());
  return written;
}

int32_t fxprintutf16(char16_t* buffer, int32_t size, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int32_t written = fxprintutf16n(buffer, size, format, arguments);
  va_end(arguments);
  return written;
}

// Formatted into bytes rather than with fwprintf: a wide write would turn the stream's
// orientation to wide for good, and the reports that go to the same stream would vanish.
int32_t fxfprintutf16(FILE* stream, const char16_t* format, ...) {
  wchar_t* wideFormat = wideCopy(format);
  if (wideFormat == nullptr) return -1;
  std::wstring text;
  va_list arguments;
  va_start(arguments, format);
  bool formatted = formatWide(text, wideFormat, arguments);
  va_end(arguments);
  fxfree(&wideFormat);
  std::string bytes;
  if (!formatted || !toMultibyte(bytes, text)) return -1;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return -1;
  return static_cast<int32_t>(text.size());
}

int32_t fxwidestrftime(char16_t* buffer, int32_t size, const char16_t* format, const tm* time) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  wchar_t* wideFormat = wideCopy(format);
  if (wideFormat == nullptr) return 0;
  std::vector<wchar_t> wideText(static_cast<size_t>(size));
  size_t written = std::wcsftime(wideText.data(), wideText.size(), wideFormat, time);
  fxfree(&wideFormat);
  if (written == 0) return 0;
  fxwidetoutf16(buffer, wideText.data());
  return static_cast<int32_t>(written);
}
