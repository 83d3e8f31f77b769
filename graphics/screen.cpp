#include "graphics/screen.h"

#include <signal.h>

#include <cstdio>

#include "graphics/console_io.h"
#include "graphics/event_wait.h"
#include "graphics/fonts.h"
#include "graphics/frame_buffer_io.h"
#include "graphics/linux_keyboard.h"
#include "graphics/mouse.h"
#include "graphics/window.h"

GrScreen grScreen;

namespace {

constexpr const char* kFrameBufferPaths[] = {"/dev/fb0", "/dev/fb/0", "/devfs/fb/0"};
constexpr int kWakeSignal = 10;

struct sigaction previousWakeAction {};

void ignoreSignal(int) {}

bool openFrameBufferDevice() {
  if (grScreen.deviceHandle >= 0) return true;
  for (const char* path : kFrameBufferPaths) {
    grScreen.deviceHandle = GrFrameBuffer().open(path);
    if (grScreen.deviceHandle >= 0) return true;
  }
  return false;
}

void openKeyboard() {
  auto* keyboard = new GrLinuxKeyboard;
  GrKeyboard::current = keyboard;
  // The screen also works without keys.
  keyboard->open();
}

void closeKeyboard() {
  if (!GrKeyboard::current) return;
  GrKeyboard::current->close();
  delete GrKeyboard::current;
  GrKeyboard::current = nullptr;
}

void clearScreen() {
  if (!grScreen.screenContext) return;
  GrRegion whole;
  whole.setRect(0, 0, grScreen.width, grScreen.height);
  grScreen.screenContext->setForeground(0);
  grScreen.screenContext->fillRegion(whole);
}

void releaseModeAndDevice() {
  grScreen.screenContext.reset();
  grScreen.ditherRow.reset();
  if (grScreen.mapping) GrFrameBuffer().unmap(grScreen.mapping, grScreen.mappedLength);
  grScreen.mapping = grScreen.frameBuffer = nullptr;
  grScreen.awayBuffer.reset();
  if (grScreen.deviceHandle >= 0) GrFrameBuffer().close(grScreen.deviceHandle);
  grScreen.deviceHandle = -1;
  // The mode's contexts go with it: an image made after the close must not take a closed mode's.
  grScreen.screenContextFactory = nullptr;
  grScreen.imageContextFactory = nullptr;
}

// A failed open leaves nothing behind: a retry with other modes must not find a second reader
// on the console or the console still in raw mode.
bool undoOpen() {
  closeKeyboard();
  releaseModeAndDevice();
  return false;
}

}  // namespace

bool GrOpenScreen(int* width, int* height, int* depth, int) {
  if (grScreen.open) return false;
  if (!openFrameBufferDevice()) return false;
  GrFrameBuffer().enablePorts();
  openKeyboard();
  if (!GrReadVideoMode(width, height, depth)) return undoOpen();
  if (!GrLoadFonts()) return undoOpen();
  grScreen.consoleActive = true;
  GrStartMouse();
  GrOpenRootWindow();
  struct sigaction action {};
  action.sa_handler = ignoreSignal;
  sigemptyset(&action.sa_mask);
  sigaction(kWakeSignal, &action, &previousWakeAction);
  GrLockGui();
  grScreen.owner = std::this_thread::get_id();
  grScreen.open = true;
  clearScreen();
  return true;
}

void GrCloseScreen() {
  if (!grScreen.open) return;
  clearScreen();
  GrStopMouse();
  closeKeyboard();
  GrDropPostedEvents();
  GrResetRootWindow();
  GrFreeFonts();
  releaseModeAndDevice();
  sigaction(kWakeSignal, &previousWakeAction, nullptr);
  grScreen.consoleActive = false;
  grScreen.open = false;
  grScreen.owner = std::thread::id();
  GrUnlockGui(false);
}

void GrBeep() {
  std::fputc(7, stdout);
  std::fflush(stdout);
}

bool GrHalt() { return GrRunCommand("halt"); }
