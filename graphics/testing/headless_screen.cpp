#include "graphics/testing/headless_screen.h"

#include <cstring>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/screen.h"
#include "graphics/window.h"

namespace grtest {

std::string HeadlessModeName(const ::testing::TestParamInfo<HeadlessMode>& info) {
  return "Mode" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
         std::to_string(info.param.bitsPerPixel);
}

bool OpenHeadlessScreen(const HeadlessMode& mode) {
  if (OpenMemoryScreen(mode)) return true;
  ADD_FAILURE() << "the headless screen " << mode.name << " does not open";
  return false;
}

const Format& HeadlessFormat(const HeadlessMode& mode) {
  switch (mode.bitsPerPixel) {
    case 32:
      return kFormats[5];
    case 16:
      return kFormats[3];
    case 8:
      return kFormats[1];
    default:
      return kFormats[0];
  }
}

std::unique_ptr<OwnedImage> HeadlessScreenImage() {
  const HeadlessDevices& devices = *HeadlessScreenDevices();
  const HeadlessMode& mode = devices.mode;
  const Format& format = HeadlessFormat(mode);
  auto image = std::make_unique<OwnedImage>(format, mode.width, mode.height);
  uint8_t* to = image->image.pixels;
  if (devices.vga) {
    for (int y = 0; y < mode.height; ++y) {
      for (int x = 0; x < mode.width; ++x) *to++ = uint8_t(devices.vga->index(x, y));
    }
    return image;
  }
  const size_t row = size_t(mode.width) * format.bytesPerPixel;
  const size_t lineLength = devices.frameBuffer.fixed.line_length;
  for (int y = 0; y < mode.height; ++y, to += row)
    std::memcpy(to, devices.frameBuffer.memory.data() + size_t(y) * lineLength, row);
  return image;
}

void PostHeadlessInput(int code, int16_t x, int16_t y, uint32_t keysym, char16_t character) {
  GrInputEvent record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.keysym = int(keysym);
  if (character != 0) {
    record.characterCount = 1;
    record.firstCharacter = character;
  }
  if (code < GrEventKeyPress) record.window = GrWindowAt(x, y, false);
  GrPostInputEvent(record);
}

}  // namespace grtest
