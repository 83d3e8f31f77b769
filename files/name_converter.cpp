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
  if (!bytes) return nullptr;
  ScopedMutex lock(g_conversion_mutex);
  if (!g_converter) OpenFileNameConverter();
  UErrorCode error = U_ZERO_ERROR;
  const icu::UnicodeString decoded(bytes, -1, g_converter, error);
  if (U_FAILURE(error)) return nullptr;
  const int32_t length = decoded.length();
  std::unique_ptr<char16_t[]> name(new (std::nothrow) char16_t[size_t(length) + 1]);
  if (!name) return nullptr;
  decoded.extract(name.get(), length + 1, error);
  if (U_FAILURE(error)) return nullptr;
  return name;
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
