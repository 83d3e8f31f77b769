#include "graphics/console_switch.h"

#include <linux/vt.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "graphics/console_io.h"
#include "graphics/keyboard.h"
#include "graphics/screen.h"
#include "graphics/window.h"

namespace {

std::atomic<int> requests{0};
std::atomic<int> wakeDescriptor{-1};
int consoleHandle = -1;
struct sigaction previous {};
bool armed = false;

void noteRequest(int) {
  const int savedErrno = errno;
  requests.fetch_add(1);
  const uint64_t one = 1;
  if (write(wakeDescriptor.load(), &one, sizeof one) < 0) {
    // The counter is full or the descriptor gone: the next wait serves the request anyway.
  }
  errno = savedErrno;
}

void releaseConsole() {
  {
    const std::lock_guard lock(grScreen.screenMutex);
    grScreen.consoleActive = false;
    GrRedirectFrameBuffer(true);
    if (GrConsole().control(consoleHandle, VT_RELDISP, 1) == 0) return;
  }
  GrBeep();
}

void takeConsoleBack() {
  if (GrConsole().control(consoleHandle, VT_RELDISP, VT_ACKACQ) != 0) GrBeep();
  {
    const std::lock_guard lock(grScreen.screenMutex);
    GrRedirectFrameBuffer(false);
    grScreen.consoleActive = true;
  }
  if (GrKeyboard::current) GrKeyboard::current->resync();
  GrRootWindow()->damageTree(true);
}

}  // namespace

void GrArmConsoleSwitch(int console, int wake) {
  consoleHandle = console;
  wakeDescriptor.store(wake);
  requests.store(0);
  struct sigaction action {};
  action.sa_handler = noteRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(GrConsoleSwitchSignal, &action, armed ? nullptr : &previous);
  armed = true;
}

void GrDisarmConsoleSwitch() {
  if (armed) sigaction(GrConsoleSwitchSignal, &previous, nullptr);
  armed = false;
  wakeDescriptor.store(-1);
  requests.store(0);
  consoleHandle = -1;
}

void GrServeConsoleSwitch() {
  while (requests.load() > 0) {
    requests.fetch_sub(1);
    if (grScreen.consoleActive)
      releaseConsole();
    else
      takeConsoleBack();
  }
}
