// Read by a static initialiser, after the message catalogue's (which runs first of all) and
// before main.

#include "app/program/startup_images.h"

#include <utility>

#include "files/resource_store.h"

FXStartupImage fxAboutIcon;

namespace {

void load(FXStartupImage& image, const char* name) {
  size_t length = 0;
  std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length);
  image.set(std::move(bytes), length);
}

struct StartupImages {
  StartupImages() { loadStartupImages(); }
};

StartupImages startupImages;

}  // namespace

void loadStartupImages() {
  load(fxStartupLogo, "velmora_logo.png");
  load(fxStartupIcon16, "main16.png");
  load(fxAboutIcon, "aboutico.png");
}
