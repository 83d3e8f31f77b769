#include "toolkit/draw/startup_images.h"

#include <utility>

FXStartupImage fxStartupLogo;
FXStartupImage fxStartupIcon16;

void FXStartupImage::set(std::unique_ptr<uint8_t[]> data, size_t size) {
  bytes = std::move(data);
  length = bytes != nullptr ? size : 0;
}
