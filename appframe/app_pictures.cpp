// The application's image and icon factories: two caches each, by resource name and by the
// address of embedded PNG data. Nothing leaves a cache while the application lives.

#include <string>

#include "appframe/velmora_app.h"
#include "files/resource_store.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"

namespace {

constexpr uint32_t kImageOptions = 0x18;
constexpr uint32_t kNamedIconOptions = 16;
constexpr uint32_t kDataIconOptions = 0x210;

// The cached picture under the key, or one made (and cached) by `make`; nothing is cached when
// `make` gives null.
template <typename Cache, typename Key, typename Make>
auto* cachedOrMade(Cache& cache, const Key& key, Make make) {
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  auto* made = make();
  if (made != nullptr) cache[key] = made;
  return made;
}

// The resource's bytes handed to `make` (data, length), or null when the store has none.
template <typename Make>
auto fromResource(const char* name, Make make) -> decltype(make(nullptr, size_t(0))) {
  size_t length = 0;
  const std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length);
  if (bytes == nullptr) return nullptr;
  return make(bytes.get(), length);
}

}  // namespace

FXImage* FXVelmoraApp::createImage(const uint8_t* data, size_t length, uint32_t options,
                                   bool shared, int32_t extra) {
  return getResourceImage(data, length, options, shared, extra);
}

FXIcon* FXVelmoraApp::createIcon(const uint8_t* data, size_t length, uint32_t options,
                                 uint32_t transparentColour, bool shared, int32_t extra) {
  return getResourceIcon(data, length, options, transparentColour, shared, extra);
}

FXImage* FXVelmoraApp::getResourceImage(const uint8_t* source, size_t length, uint32_t options,
                                        bool byName, int32_t extra) {
  if (options == 0) options = kImageOptions;
  if (byName) {
    const char* name = reinterpret_cast<const char*>(source);
    return cachedOrMade(imagesByName_, std::string(name), [&]() -> FXImage* {
      return fromResource(name, [&](const uint8_t* bytes, size_t size) -> FXImage* {
        return new FXPNGImage(this, bytes, size, options);
      });
    });
  }
  return cachedOrMade(imagesByData_, source, [&] {
    return FXApp::createImage(source, length, options, false, extra);
  });
}

FXIcon* FXVelmoraApp::getResourceIcon(const uint8_t* source, size_t length, uint32_t options,
                                      uint32_t transparentColour, bool byName, int32_t extra) {
  if (byName) {
    if (options == 0) options = kNamedIconOptions;
    const char* name = reinterpret_cast<const char*>(source);
    return cachedOrMade(iconsByName_, std::string(name), [&]() -> FXIcon* {
      return fromResource(name, [&](const uint8_t* bytes, size_t size) -> FXIcon* {
        return new FXPNGIcon(this, bytes, size, transparentColour, options);
      });
    });
  }
  if (options == 0) options = kDataIconOptions;
  return cachedOrMade(iconsByData_, source, [&] {
    return FXApp::createIcon(source, length, options, transparentColour, false, extra);
  });
}

void FXVelmoraApp::destroyObject(FXId*) {}

void FXVelmoraApp::releaseCaches() {
  const auto release = [this](auto& cache) {
    for (auto& [key, picture] : cache) FXApp::destroyObject(picture);
    cache.clear();
  };
  release(imagesByData_);
  release(imagesByName_);
  release(iconsByData_);
  release(iconsByName_);
}
