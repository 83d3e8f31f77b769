#include "core/code_page_converters.h"

#include <optional>
#include <string>

#include "core/message_catalogue.h"
#include "core/scoped_mutex.h"

namespace Processor {
namespace {

// Converters are opened lazily from any thread and closed by FreeSizeFormats, so the cache sits
// under a lock rather than behind a one-time flag. An unset code-page name asks ICU for the
// platform default.
struct ConverterCache {
  Mutex lock;
  std::optional<std::string> primaryCodePageName;
  std::optional<std::string> secondaryCodePageName;
  UConverter* platform_default = nullptr;
  UConverter* primary = nullptr;
  UConverter* secondary = nullptr;
};

ConverterCache& Cache() {
  static ConverterCache cache;
  return cache;
}

// Opens the named converter; when ICU does not know the name, falls back once to the
// catalogue's name for this code page, which then becomes the set name.
UConverter* OpenCached(std::optional<std::string>& name, UConverter*& converter, int catalog_slot) {
  ScopedMutex hold(Cache().lock);
  if (converter) return converter;
  converter = OpenIcuConverter(name ? name->c_str() : nullptr);
  const char* catalog_name = CatalogText8(catalog_slot);
  if (converter == nullptr && catalog_name && name != catalog_name) {
    name = catalog_name;
    converter = OpenIcuConverter(catalog_name);
  }
  return converter;
}

void Close(UConverter*& converter) {
  if (converter) ucnv_close(converter);
  converter = nullptr;
}

}  // namespace

UConverter* OpenIcuConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (U_SUCCESS(status)) return converter;
  if (converter) ucnv_close(converter);
  return nullptr;
}

UConverter* GetDefaultConverter() {
  ConverterCache& cache = Cache();
  ScopedMutex hold(cache.lock);
  if (cache.platform_default == nullptr) cache.platform_default = OpenIcuConverter(nullptr);
  return cache.platform_default;
}

UConverter* GetPrimaryCodePageConverter() {
  ConverterCache& cache = Cache();
  return OpenCached(cache.primaryCodePageName, cache.primary, kPrimaryCodePageSlot);
}

UConverter* GetSecondaryCodePageConverter() {
  ConverterCache& cache = Cache();
  return OpenCached(cache.secondaryCodePageName, cache.secondary, kSecondaryCodePageSlot);
}

void SetCatalogCodePageNames() {
  ConverterCache& cache = Cache();
  ScopedMutex hold(cache.lock);
  const char* primary = CatalogText8(kPrimaryCodePageSlot);
  const char* secondary = CatalogText8(kSecondaryCodePageSlot);
  if (!cache.primaryCodePageName && primary) cache.primaryCodePageName = primary;
  if (!cache.secondaryCodePageName && secondary) cache.secondaryCodePageName = secondary;
}

void CloseCodePageConverters() {
  ConverterCache& cache = Cache();
  ScopedMutex hold(cache.lock);
  Close(cache.platform_default);
  Close(cache.primary);
  Close(cache.secondary);
}

void ResetCodePageConverters() {
  CloseCodePageConverters();
  ConverterCache& cache = Cache();
  ScopedMutex hold(cache.lock);
  cache.primaryCodePageName.reset();
  cache.secondaryCodePageName.reset();
}

}  // namespace Processor
