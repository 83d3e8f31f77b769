#include "app/tests/archive/location_fixture.h"

#include <gtest/gtest.h>

#include "core/size_formats.h"
#include "testing/temp_dir.h"

namespace locationtest {

void HeldApp::startWithIcons() {
  start();
  for (const char* icon : {"icon_velmora_safehold", "icon_drive_tape"})
    for (const char* size : {"_16.png", "_32.png", "_48.png"}) {
      const std::string name = std::string(icon) + size;
      addResource(name, ArtBytes(name));
    }
  ASSERT_TRUE(Processor::InitSizeFormats());
}

void HeldApp::stop() {
  Processor::FreeSizeFormats();
  HeldApplication::stop();
}

std::string ArtBytes(const std::string& name) {
  return vtest::ReadFileBytes(std::string(VELMORA_BROWSER_ART) + "/" + name);
}

std::u16string Text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

}  // namespace locationtest
