#include "graphics/testing/headless_screen.h"

#include <cstring>

#include "core/system_root.h"
#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "graphics/console_io.h"
#include "graphics/frame_buffer_io.h"
#include "graphics/screen.h"
#include "graphics/testing/command_recorder.h"
#include "graphics/vga_io.h"

namespace grtest {

namespace {

// The made resources side by side, so that one working directory serves them all.
constexpr const char* kResources = VELMORA_HEADLESS_RESOURCES;
constexpr const char* kEmptyRoot = VELMORA_HEADLESS_ROOT;

struct HeadlessState {
  explicit HeadlessState(const HeadlessMode& mode)
      : devices{mode, {}, {}, {}},
        resources(kResources),
        program(u"" VELMORA_HEADLESS_RESOURCES "/none") {}

  HeadlessDevices devices;
  posix_dir resources;
  std::u16string program;
  bool ownRoot = false;
};

std::unique_ptr<HeadlessState> state;

// The frame buffer's colour fields as a driver reports them for the mode.
void setMode(FakeFrameBuffer& frameBuffer, const HeadlessMode& mode) {
  switch (mode.bitsPerPixel) {
    case 16:
      frameBuffer.setMode(mode.width, mode.height, 16, 5, 6, 5);
      break;
    case 8:
      frameBuffer.setMode(mode.width, mode.height, 8, 8, 8, 8);
      break;
    default:
      frameBuffer.setMode(mode.width, mode.height, 4, 4, 4, 4);
      break;
  }
}

}  // namespace

std::string HeadlessModeName(const ::testing::TestParamInfo<HeadlessMode>& info) {
  return "Mode" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
         std::to_string(info.param.bitsPerPixel);
}

HeadlessDevices& PrepareHeadlessScreen(const HeadlessMode& mode) {
  CloseHeadlessScreen();
  GrCloseScreen();
  state = std::make_unique<HeadlessState>(mode);
  HeadlessDevices& devices = state->devices;
  setMode(devices.frameBuffer, mode);
  GrSetFrameBuffer(&devices.frameBuffer);
  GrSetConsole(&devices.console);
  if (mode.bitsPerPixel == 4) {
    // The planes reach as far as the mapping: the pointer saves what it covers after the lines.
    const size_t visible = size_t(mode.width / 8) * size_t(mode.height);
    devices.vga.emplace(mode.width, mode.height, devices.frameBuffer.memory.size() - visible);
    GrSetVga(&*devices.vga);
  }
  if (Processor::SystemRoot() == "/") {
    Processor::SetSystemRoot(kEmptyRoot);
    state->ownRoot = true;
  }
  ResetResourceStore(&state->program, &state->resources);
  ClearRecordedCommands();
  InstallCommandRecorder();
  return devices;
}

bool OpenHeadlessScreen(const HeadlessMode& mode) {
  PrepareHeadlessScreen(mode);
  int width = 0, height = 0, depth = 0;
  if (GrOpenScreen(&width, &height, &depth, 0)) return true;
  ADD_FAILURE() << "the headless screen " << mode.name << " does not open";
  return false;
}

void CloseHeadlessScreen() {
  if (!state) return;
  GrCloseScreen();
  ResetResourceStore();
  // A root the test set meanwhile stays.
  if (state->ownRoot && Processor::SystemRoot() == kEmptyRoot) Processor::SetSystemRoot("/");
  GrSetVga(nullptr);
  GrSetConsole(nullptr);
  GrSetFrameBuffer(nullptr);
  state.reset();
}

HeadlessDevices* HeadlessScreenDevices() { return state ? &state->devices : nullptr; }

const Format& HeadlessFormat(const HeadlessMode& mode) {
  switch (mode.bitsPerPixel) {
    case 16:
      return kFormats[3];
    case 8:
      return kFormats[1];
    default:
      return kFormats[0];
  }
}

std::unique_ptr<OwnedImage> HeadlessScreenImage() {
  const HeadlessDevices& devices = state->devices;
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

}  // namespace grtest
