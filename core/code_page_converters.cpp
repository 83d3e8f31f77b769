#include "core/code_page_converters.h"

#include <mutex>
#include <optional>
#include <string>

#include "core/message_catalogue.h"

namespace Processor {
namespace {

// One converter opened on first use by name; an unset name asks ICU for the platform default.
struct CachedConverter {
  std::optional<std::string> name;
  UConverter* converter = nullptr;
};

// Converters are opened lazily from any thread and closed by FreeSizeFormats, so the cache sits
// under a lock rather than behind a one-time flag.
struct ConverterCache {
  std::mutex lock;
  UConverter* platform_default = nullptr;
  CachedConverter primary;
  CachedConverter secondary;
};

ConverterCache& Cache() {
  static ConverterCache cache;
  return cache;
}

UConverter* Open(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (U_SUCCESS(status)) return converter;
  if (converter) ucnv_close(converter);
  return nullptr;
}

// Opens the named converter; when ICU does not know the name, falls back once to the
// catalogue's name for this code page, which then becomes the set name.
UConverter* OpenCached(CachedConverter& cached, int catalog_slot) {
  std::lock_guard<std::mutex> hold(Cache().lock);
  if (cached.converter) return cached.converter;
  cached.converter = Open(cached.name ? cached.name->c_str() : nullptr);
  const char* catalog_name = CatalogText8(catalog_slot);
  if (cached.converter == nullptr && catalog_name && cached.name != catalog_name) {
    cached.name = catalog_name;
    cached.converter = Open(catalog_name);
  }
  return cached.converter;
}

void Close(UConverter*& converter) {
  if (converter) ucnv_close(converter);
  converter = nullptr;
}

}  // namespace

UConverter* GetDefaultConverter() {
  ConverterCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  if (cache.platform_default == nullptr) cache.platform_default = Open(nullptr);
  return cache.platform_default;
}

UConverter* GetPrimaryCodePageConverter() {
  return OpenCached(Cache().primary, kPrimaryCodePageSlot);
}

UConverter* GetSecondaryCodePageConverter() {
  return OpenCached(Cache().secondary, kSecondaryCodePageSlot);
}

void SetCatalogCodePageNames() {
  ConverterCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  const char* primary = CatalogText8(kPrimaryCodePageSlot);
  const char* secondary = CatalogText8(kSecondaryCodePageSlot);
  if (!cache.primary.name && primary) cache.primary.name = primary;
  if (!cache.secondary.name && secondary) cache.secondary.name = secondary;
}

void CloseCodePageConverters() {
  ConverterCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.lock);
  Close(cache.platform_default);
  Close(cache.primary.converter);
  Close(cache.secondary.converter);
}

}  // namespace Processor
