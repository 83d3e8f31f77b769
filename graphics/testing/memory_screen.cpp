#include "graphics/testing/memory_screen.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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

// A new empty directory for the system root: no gpm daemon there, so no mouse. Under
// $VELMORA_TEST_TMPDIR, else the build tree's test-tmp, as every test's temporary files.
std::string makeEmptyRoot() {
  const char* chosen = std::getenv("VELMORA_TEST_TMPDIR");
  const std::filesystem::path base = chosen && *chosen ? chosen : VELMORA_HEADLESS_TMP_BASE;
  std::filesystem::create_directories(base);
  std::string pattern = (base / "headless-root-XXXXXX").string();
  if (mkdtemp(pattern.data())) return pattern;
  std::fprintf(stderr, "memory screen: cannot make %s\n", pattern.c_str());
  std::abort();
}

struct HeadlessState {
  explicit HeadlessState(const HeadlessMode& mode)
      : devices{mode, {}, {}, {}},
        resources(kResources),
        program(u"" VELMORA_HEADLESS_RESOURCES "/none") {}

  HeadlessDevices devices;
  posix_dir resources;
  std::u16string program;
  // The root made for the screen, or empty when the test set its own.
  std::string ownRoot;
};

std::unique_ptr<HeadlessState> state;

// The frame buffer's colour fields as a driver reports them for the mode.
void setMode(FakeFrameBuffer& frameBuffer, const HeadlessMode& mode) {
  switch (mode.bitsPerPixel) {
    case 32:
      frameBuffer.setMode(mode.width, mode.height, 32, 8, 8, 8);
      break;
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
    state->ownRoot = makeEmptyRoot();
    Processor::SetSystemRoot(state->ownRoot);
  }
  ResetResourceStore(&state->program, &state->resources);
  ClearRecordedCommands();
  InstallCommandRecorder();
  return devices;
}

bool OpenMemoryScreen(const HeadlessMode& mode) {
  PrepareHeadlessScreen(mode);
  int width = 0, height = 0, depth = 0;
  return GrOpenScreen(&width, &height, &depth, 0);
}

void CloseHeadlessScreen() {
  if (!state) return;
  GrCloseScreen();
  ResetResourceStore();
  if (!state->ownRoot.empty()) {
    // A root the test set meanwhile stays.
    if (Processor::SystemRoot() == state->ownRoot) Processor::SetSystemRoot("/");
    std::error_code ignored;
    std::filesystem::remove_all(state->ownRoot, ignored);
  }
  GrSetVga(nullptr);
  GrSetConsole(nullptr);
  GrSetFrameBuffer(nullptr);
  state.reset();
}

HeadlessDevices* HeadlessScreenDevices() { return state ? &state->devices : nullptr; }

}  // namespace grtest
