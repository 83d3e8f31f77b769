#include "files/name_converter.h"

#include <unicode/ucnv_cb.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "core/message_catalogue.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"

namespace {

// Constant-initialised, so usable by static constructors of other units.
Mutex g_conversion_mutex;
Mutex g_disk_name_mutex;

// File-name converter state, under g_conversion_mutex. g_opened mirrors g_converter != null for
// the lock-free path that runs before the converter is opened.
std::optional<std::string> g_converter_name;
UConverter* g_converter = nullptr;
std::atomic<bool> g_opened{false};
// What names the opened converter decodes without it (and its lock): well-formed UTF-8 under
// UTF-8, ASCII under US-ASCII, nothing under other code pages.
enum class FastDecoding { none, ascii, utf8 };
std::atomic<FastDecoding> g_fast_decoding{FastDecoding::none};

// Disk-name converter state, under g_disk_name_mutex.
UConverter* g_disk_name_converter = nullptr;
bool g_disk_name_tried = false;

bool IsByteCodePoint(UChar32 code_point) {
  return code_point >= kFirstByteCodePoint && code_point <= kLastByteCodePoint;
}

char16_t UnitOfByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x80 ? char16_t(value) : char16_t(kByteCodePointBase + value);
}

// To Unicode: each byte that does not decode becomes one unit, so nothing is lost.
void ReadBytesAsReserved(const void*, UConverterToUnicodeArgs* args, const char* bytes,
                         int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
    const UChar unit = UnitOfByte(bytes[i]);
    ucnv_cbToUWriteUChars(args, &unit, 1, 0, error);
  }
}

// The low bytes of a name made only of ASCII and reserved code points; null for any other name.
std::unique_ptr<char[]> LowBytesOf(const char16_t* name, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (name[i] >= 0x80 && !IsByteCodePoint(name[i])) return nullptr;
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[length + 1]);
  if (!bytes) return nullptr;
  for (size_t i = 0; i < length; ++i) bytes[i] = char(name[i] & 0xFF);
  bytes[length] = '\0';
  return bytes;
}

std::unique_ptr<char[]> Terminated(const std::string& bytes) {
  std::unique_ptr<char[]> copy(new (std::nothrow) char[bytes.size() + 1]);
  if (copy) std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
  return copy;
}

// Appends the code page's bytes of a run of units; false when the code page cannot represent
// the run. Measures first, then converts into place.
bool AppendConverted(const char16_t* run, int32_t length, std::string& bytes) {
  UErrorCode error = U_ZERO_ERROR;
  const int32_t needed = ucnv_fromUChars(g_converter, nullptr, 0, run, length, &error);
  if (U_SUCCESS(error) && needed == 0) return true;
  if (error != U_BUFFER_OVERFLOW_ERROR) return false;
  const size_t old = bytes.size();
  bytes.resize(old + size_t(needed));
  error = U_ZERO_ERROR;
  ucnv_fromUChars(g_converter, bytes.data() + old, needed, run, length, &error);
  return U_SUCCESS(error);
}

// The length of the well-formed UTF-8 sequence that starts at bytes (Unicode's table of
// well-formed byte sequences), with its code point; 0 for an ill-formed or cut-short one.
int SequenceLength(const unsigned char* bytes, char32_t& code_point) {
  const unsigned char lead = bytes[0];
  auto trail = [&](int at, unsigned char low, unsigned char high) {
    return bytes[at] >= low && bytes[at] <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (!trail(1, 0x80, 0xBF)) return 0;
    code_point = char32_t(lead & 0x1F) << 6 | (bytes[1] & 0x3F);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    if (!trail(1, low, high) || !trail(2, 0x80, 0xBF)) return 0;
    code_point = char32_t(lead & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (!trail(1, low, high) || !trail(2, 0x80, 0xBF) || !trail(3, 0x80, 0xBF)) return 0;
    code_point = char32_t(lead & 0x07) << 18 | char32_t(bytes[1] & 0x3F) << 12 |
                 char32_t(bytes[2] & 0x3F) << 6 | (bytes[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Decodes well-formed UTF-8 (only ASCII when asciiOnly) into name; false, leaving name
// unspecified, at the first other byte (those take the converter's path, which keeps each
// undecodable byte as a reserved code point).
bool DecodeWellFormed(const char* bytes, bool asciiOnly, std::u16string& name) {
  const size_t length = std::strlen(bytes);
  // A byte gives at most one unit (a four-byte sequence gives two).
  name.resize(length);
  char16_t* out = name.data();
  auto* at = reinterpret_cast<const unsigned char*>(bytes);
  const auto* end = at + length;
  while (at < end) {
    if (*at < 0x80) {
      *out++ = char16_t(*at++);
      continue;
    }
    char32_t code_point = 0;
    const int sequence = asciiOnly ? 0 : SequenceLength(at, code_point);
    if (sequence == 0) return false;
    at += sequence;
    if (code_point < 0x10000) {
      *out++ = char16_t(code_point);
    } else {
      *out++ = char16_t(0xD7C0 + (code_point >> 10));
      *out++ = char16_t(0xDC00 | (code_point & 0x3FF));
    }
  }
  name.resize(size_t(out - name.data()));
  return true;
}

std::u16string ReadProgramPath() {
  char path[4096];
  const std::string link = Processor::SystemPath("/proc/self/exe");
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  std::u16string wide;
  for (ssize_t i = 0; i < length; ++i) wide.push_back(UnitOfByte(path[i]));
  return wide;
}

}  // namespace

void SetFileNameConverterName(const char* name) {
  ScopedMutex lock(g_conversion_mutex);
  g_converter_name = name ? std::optional<std::string>(name) : std::nullopt;
  if (!g_converter) return;
  g_opened.store(false, std::memory_order_release);
  g_fast_decoding.store(FastDecoding::none, std::memory_order_release);
  ucnv_close(g_converter);
  g_converter = nullptr;
}

Mutex& FileNameConversionMutex() { return g_conversion_mutex; }

void OpenFileNameConverter() {
  const char* name = g_converter_name ? g_converter_name->c_str() : nullptr;
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &error);
  // Reserved code points never reach the converter (FileNameToBytes writes them itself), so any
  // code point it cannot encode fails the conversion rather than become a substitute.
  if (U_SUCCESS(error))
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  if (U_SUCCESS(error))
    ucnv_setToUCallBack(converter, ReadBytesAsReserved, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) {
    // No local file could be named without it.
    std::fprintf(stderr, "cannot open the file-name code page \"%s\": %s\n",
                 name ? name : "(default)", u_errorName(error));
    std::abort();
  }
  g_converter = converter;
  const UConverterType type = ucnv_getType(converter);
  g_fast_decoding.store(type == UCNV_UTF8       ? FastDecoding::utf8
                        : type == UCNV_US_ASCII ? FastDecoding::ascii
                                                : FastDecoding::none,
                        std::memory_order_release);
  g_opened.store(true, std::memory_order_release);
}

std::unique_ptr<char[]> FileNameToBytes(const char16_t* name) {
  if (!name) return nullptr;
  const size_t length = std::char_traits<char16_t>::length(name);
  if (!g_opened.load(std::memory_order_acquire))
    if (std::unique_ptr<char[]> bytes = LowBytesOf(name, length)) return bytes;

  // A reserved code point is always written as its byte, also under a code page that could
  // represent it (UTF-8): a name read from disk must lead back to the same bytes.
  ScopedMutex lock(g_conversion_mutex);
  if (!g_converter) OpenFileNameConverter();
  std::string bytes;
  try {
    for (size_t start = 0; start < length;) {
      if (IsByteCodePoint(name[start])) {
        bytes.push_back(char(name[start++] - kByteCodePointBase));
        continue;
      }
      size_t end = start;
      while (end < length && !IsByteCodePoint(name[end])) ++end;
      if (end - start > size_t(INT32_MAX)) return nullptr;
      if (!AppendConverted(name + start, int32_t(end - start), bytes)) return nullptr;
      start = end;
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return Terminated(bytes);
}

std::unique_ptr<char16_t[]> FileNameFromBytes(const char* bytes) {
  std::u16string decoded;
  if (!FileNameTextOfBytes(bytes, decoded)) return nullptr;
  std::unique_ptr<char16_t[]> name(new (std::nothrow) char16_t[decoded.size() + 1]);
  if (name) std::memcpy(name.get(), decoded.c_str(), (decoded.size() + 1) * sizeof(char16_t));
  return name;
}

bool FileNameTextOfBytes(const char* bytes, std::u16string& name) {
  if (!bytes) return false;
  // Names are read far more often than the code page changes: a name that is well formed in the
  // code page decodes the same without the converter.
  const FastDecoding fast = g_fast_decoding.load(std::memory_order_acquire);
  try {
    if (fast != FastDecoding::none && DecodeWellFormed(bytes, fast == FastDecoding::ascii, name))
      return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return FileNameTextThroughConverter(bytes, name);
}

bool FileNameTextThroughConverter(const char* bytes, std::u16string& name) {
  if (!bytes) return false;
  ScopedMutex lock(g_conversion_mutex);
  if (!g_converter) OpenFileNameConverter();
  UErrorCode error = U_ZERO_ERROR;
  const icu::UnicodeString decoded(bytes, -1, g_converter, error);
  if (U_FAILURE(error)) return false;
  try {
    name.assign(decoded.getBuffer(), size_t(decoded.length()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const std::u16string& GetProgramPath() {
  static const std::u16string path = ReadProgramPath();
  return path;
}

Mutex& DiskNameMutex() { return g_disk_name_mutex; }

UConverter* GetDiskNameConverter() {
  if (g_disk_name_tried) return g_disk_name_converter;
  g_disk_name_tried = true;
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(CatalogText8(kPrimaryCodePageSlot), &error);
  // A substitute byte would give a short name that reads back as another name; a character the
  // code page lacks must fail the encoding, so that callers can fall back to a long name.
  if (U_SUCCESS(error))
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  if (U_SUCCESS(error)) {
    g_disk_name_converter = converter;
  } else if (converter) {
    ucnv_close(converter);
  }
  return g_disk_name_converter;
}

bool DecodeDiskName(icu::UnicodeString& out, const char* bytes, int32_t count) {
  ScopedMutex lock(g_disk_name_mutex);
  UConverter* converter = GetDiskNameConverter();
  if (!converter) return false;
  UErrorCode error = U_ZERO_ERROR;
  icu::UnicodeString decoded(bytes, count, converter, error);
  if (U_FAILURE(error)) return false;
  out = std::move(decoded);
  return true;
}

int32_t EncodeDiskName(char* buffer, int32_t capacity, const icu::UnicodeString& name) {
  ScopedMutex lock(g_disk_name_mutex);
  UConverter* converter = GetDiskNameConverter();
  if (!converter) return 0;
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = name.extract(buffer, capacity, converter, error);
  if (U_FAILURE(error) || length > capacity) return 0;
  return length;
}

void UpcaseName(icu::UnicodeString& name) { name.toUpper(); }

void DowncaseName(icu::UnicodeString& name) { name.toLower(); }
