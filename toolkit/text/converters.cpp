#include "toolkit/text/converters.h"

#include <unicode/ustring.h>

#include <cstring>
#include <string>

#include "toolkit/core/memory.h"

namespace {

// The process's one cache. The name is kept whole (a fixed buffer would cut long names).
struct ConverterCache {
  std::string name = "dummy";
  UConverter* named = nullptr;
  UConverter* fallback = nullptr;  // ICU's default converter, once opened
};

ConverterCache& cache() {
  static ConverterCache* converters = new ConverterCache;  // never freed
  return *converters;
}

// Runs a conversion into a new block of `capacity` items; when the block proves too small it is
// made as large as the conversion reported and the conversion runs again. Gives the count, or 0
// (with an empty text) when the conversion failed.
template <typename Unit, typename Convert>
int32_t convertIntoNewBlock(Unit** result, int32_t capacity, Convert convert) {
  *result = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Unit* block = nullptr;
    if (!fxmalloc(&block, size_t(capacity) * sizeof(Unit))) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = convert(block, capacity, status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      fxfree(&block);
      capacity = count + 1;
      continue;
    }
    *result = block;
    if (U_FAILURE(status)) {
      block[0] = 0;
      return 0;
    }
    return count;
  }
  return 0;
}

}  // namespace

UConverter* fxgetconverter(const char* codepage) {
  ConverterCache& converters = cache();
  if (!codepage) {
    if (!converters.fallback) {
      UErrorCode status = U_ZERO_ERROR;
      converters.fallback = ucnv_open(nullptr, &status);
      if (U_FAILURE(status)) converters.fallback = nullptr;
    }
    return converters.fallback;
  }
  if (converters.name == codepage) return converters.named;
  if (converters.named) ucnv_close(converters.named);
  UErrorCode status = U_ZERO_ERROR;
  converters.named = ucnv_open(codepage, &status);
  if (U_FAILURE(status)) converters.named = nullptr;
  converters.name = codepage;
  return converters.named;
}

int32_t fxutf16tomb(char** result, const char16_t* text, const char* codepage) {
  if (!text) {
    *result = nullptr;
    return 0;
  }
  const int32_t length = u_strlen(text);
  UConverter* converter = fxgetconverter(codepage);
  return convertIntoNewBlock(result, 3 * length + 1,
                             [&](char* block, int32_t capacity, UErrorCode& status) {
                               if (!converter) {
                                 status = U_INVALID_TABLE_FORMAT;
                                 return 0;
                               }
                               return ucnv_fromUChars(converter, block, capacity, text, length + 1,
                                                      &status);
                             });
}

int32_t fxmbtoutf16(char16_t** result, const char* bytes, const char* codepage) {
  if (!bytes) {
    *result = nullptr;
    return 0;
  }
  const int32_t length = int32_t(std::strlen(bytes));
  UConverter* converter = fxgetconverter(codepage);
  return convertIntoNewBlock(result, length + 1,
                             [&](char16_t* block, int32_t capacity, UErrorCode& status) {
                               if (!converter) {
                                 status = U_INVALID_TABLE_FORMAT;
                                 return 0;
                               }
                               return ucnv_toUChars(converter, block, capacity, bytes, length + 1,
                                                    &status);
                             });
}

int32_t fxutf16tombn(char* destination, int32_t capacity, const char16_t* units, int32_t count,
                     const char* codepage) {
  UConverter* converter = fxgetconverter(codepage);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  return ucnv_fromUChars(converter, destination, capacity, units, count, &status);
}

int32_t fxmbtoutf16n(char16_t* destination, int32_t capacity, const char* bytes, int32_t count,
                     const char* codepage) {
  UConverter* converter = fxgetconverter(codepage);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  return ucnv_toUChars(converter, destination, capacity, bytes, count, &status);
}
