#include "graphics/linux_keyboard.h"

#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

#include "graphics/console_io.h"
#include "graphics/console_switch.h"
#include "graphics/event_wait.h"
#include "graphics/screen.h"

namespace {

constexpr const char* kConsolePaths[] = {"/dev/tty0", "/dev/tty"};
constexpr int kConsolePathCount = 2;
constexpr int kFirstSecondRowConsole = 11;
constexpr int kBackOffMs = 100;

termios RawAttributes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag = IGNBRK | IGNPAR;
  raw.c_oflag = 0;
  raw.c_cflag = CS8 | CREAD;
  raw.c_lflag = 0;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, B9600);
  cfsetospeed(&raw, B9600);
  return raw;
}

intptr_t Address(void* record) { return reinterpret_cast<intptr_t>(record); }

}  // namespace

GrLinuxKeyboard::~GrLinuxKeyboard() {
  if (console_ >= 0) close();
}

bool GrLinuxKeyboard::openConsole() {
  while (pathIndex_ < kConsolePathCount) {
    console_ = GrConsole().open(kConsolePaths[pathIndex_]);
    if (console_ >= 0) return true;
    ++pathIndex_;
  }
  std::fputs("ZADIREDU: Filed to open a tty\n", stderr);
  return false;
}

bool GrLinuxKeyboard::open() {
  readIndex_ = writeIndex_ = 0;
  if (console_ >= 0 || !openConsole()) return false;
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0 || !GrSmartKeyboard::open()) {
    if (wake_ >= 0) ::close(wake_);
    wake_ = -1;
    GrConsole().close(console_);
    console_ = -1;
    GrSmartKeyboard::close();
    return false;
  }
  takeConsole();
  startReader();
  return true;
}

void GrLinuxKeyboard::takeConsole() {
  GrConsoleIo& io = GrConsole();
  io.control(console_, KDGKBMODE, Address(&savedKeyboardMode_));
  io.getAttributes(console_, savedAttributes_);
  io.control(console_, KDSKBMODE, K_MEDIUMRAW);
  io.setAttributes(console_, RawAttributes(savedAttributes_));
  displayModeSaved_ = io.control(console_, KDGETMODE, Address(&savedDisplayMode_)) == 0;
  if (displayModeSaved_) io.control(console_, KDSETMODE, KD_GRAPHICS);
  io.control(console_, VT_GETMODE, Address(&terminalMode_));
  vt_mode process = terminalMode_;
  process.mode = VT_PROCESS;
  process.relsig = GrConsoleSwitchSignal;
  process.acqsig = GrConsoleSwitchSignal;
  // The handler is in place before the kernel may send the signal.
  GrArmConsoleSwitch(console_, wake_);
  io.control(console_, VT_SETMODE, Address(&process));
}

// Undoes takeConsole and closes the console.
void GrLinuxKeyboard::giveConsoleBack() {
  GrConsoleIo& io = GrConsole();
  io.control(console_, KDSKBMODE, savedKeyboardMode_);
  if (displayModeSaved_) io.control(console_, KDSETMODE, savedDisplayMode_);
  vt_mode automatic = terminalMode_;
  automatic.mode = VT_AUTO;
  io.control(console_, VT_SETMODE, Address(&automatic));
  GrDisarmConsoleSwitch();
  io.setAttributes(console_, savedAttributes_);
  io.close(console_);
  console_ = -1;
  if (wake_ >= 0) ::close(wake_);
  wake_ = -1;
  GrSmartKeyboard::close();
}

void GrLinuxKeyboard::startReader() {
  stopping_.store(false);
  const std::lock_guard lock(ringMutex_);
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  reader_ = std::thread(&GrLinuxKeyboard::readerLoop, this);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void GrLinuxKeyboard::stopReader() {
  if (!reader_.joinable()) return;
  stopping_.store(true);
  const uint64_t one = 1;
  if (write(wake_, &one, sizeof one) < 0) {
    // A full counter still wakes the reader, which then sees the stop flag.
  }
  reader_.join();
}

void GrLinuxKeyboard::readerLoop() {
  for (;;) {
    pollfd fds[2] = {{wake_, POLLIN, 0}, {console_, POLLIN, 0}};
    poll(fds, 2, -1);
    if (stopping_.load()) return;
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      if (read(wake_, &count, sizeof count) == sizeof count) GrNudgeWait();
    }
    if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    uint8_t byte = 0;
    if (read(console_, &byte, 1) == 1) {
      if (putByte(byte)) GrNudgeWait();
    } else {
      // A console that reports an error or its end: wait a little instead of spinning on it.
      pollfd wake = {wake_, POLLIN, 0};
      poll(&wake, 1, kBackOffMs);
    }
  }
}

bool GrLinuxKeyboard::putByte(uint8_t byte) {
  {
    const std::lock_guard lock(ringMutex_);
    const int next = (writeIndex_ + 1) % kRingSize;
    if (next != readIndex_) {
      ring_[writeIndex_] = byte;
      writeIndex_ = next;
      return true;
    }
  }
  GrBeep();
  return false;
}

uint8_t GrLinuxKeyboard::takeByte() {
  const std::lock_guard lock(ringMutex_);
  if (readIndex_ == writeIndex_) return 0;
  const uint8_t byte = ring_[readIndex_];
  readIndex_ = (readIndex_ + 1) % kRingSize;
  return byte;
}

bool GrLinuxKeyboard::close() {
  if (console_ < 0) return GrSmartKeyboard::close();
  stopReader();
  giveConsoleBack();
  return true;
}

int GrLinuxKeyboard::readLockState() {
  char flags = 0;
  if (GrConsole().control(console_, KDGKBLED, Address(&flags)) != 0) return 0;
  return flags;
}

void GrLinuxKeyboard::setLockState(int bits) { GrConsole().control(console_, KDSKBLED, bits); }

bool GrLinuxKeyboard::hasInput() {
  const std::lock_guard lock(ringMutex_);
  return readIndex_ != writeIndex_;
}

void GrLinuxKeyboard::readEvent(GrInputEvent* event) {
  const uint8_t byte = takeByte();
  if (byte) translate(event, byte);
}

void GrLinuxKeyboard::resync() { loadLockState(); }

void GrLinuxKeyboard::keyChanged(int keysym, bool pressed) {
  GrSmartKeyboard::keyChanged(keysym, pressed);
  const int held = getModifiers();
  if (!pressed || (held & (GrModCtrl | GrModAlt)) != (GrModCtrl | GrModAlt)) return;
  if (keysym < GrKeyF1 || keysym > GrKeyF10) return;
  const int console = keysym - GrKeyF1 + (held & GrModShift ? kFirstSecondRowConsole : 1);
  GrBeep();
  GrConsole().control(console_, VT_ACTIVATE, console);
}
