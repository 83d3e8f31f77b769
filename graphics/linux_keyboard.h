#pragma once
// The console keyboard: the console in raw key mode (one byte per key event), 8-bit raw
// terminal input, graphics display mode and process-controlled console switching with signal 12,
// all restored by close.
//
// Roles: a reader thread, started with every signal blocked, waits on the console and on a wake
// descriptor; each key byte goes into a 128-byte ring (one slot stays free) and nudges the event
// wait. The GUI thread takes the bytes inside the event wait and translates them. The wake
// descriptor also carries the console-switch signal's note, which the reader passes on as a
// nudge. Shutdown: close sets the stop flag and writes the wake descriptor, then joins.

#include <linux/vt.h>
#include <termios.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "graphics/smart_keyboard.h"

class GrLinuxKeyboard : public GrSmartKeyboard {
 public:
  static constexpr int kRingSize = 128;

  GrLinuxKeyboard() = default;
  // Closes the console when close was not called.
  ~GrLinuxKeyboard() override;

  // Opens "/dev/tty0", else "/dev/tty", loads the layouts, sets the console up and starts the
  // reader; on failure nothing stays changed or open.
  bool open() override;
  bool close() override;
  int readLockState() override;
  void setLockState(int bits) override;
  bool hasInput() override;
  void readEvent(GrInputEvent* event) override;
  // The console comes back: the lock keys from the kernel, every other key up.
  void resync() override;
  // Ctrl+Alt+F1 to F10 (with Shift, consoles 11 to 20) activates that console.
  void keyChanged(int keysym, bool pressed) override;

  // The console handle, -1 while closed.
  int consoleHandle() const { return console_; }

 private:
  bool openConsole();
  void takeConsole();
  void giveConsoleBack();
  void startReader();
  void stopReader();
  void readerLoop();
  // Queues a byte; false, after a beep, when the ring was full.
  bool putByte(uint8_t byte);
  // The oldest byte, 0 when none.
  uint8_t takeByte();

  int savedKeyboardMode_ = 0;
  termios savedAttributes_{};
  int savedDisplayMode_ = 0;
  bool displayModeSaved_ = false;
  int console_ = -1;
  vt_mode terminalMode_{};
  int pathIndex_ = 0;

  std::mutex ringMutex_;
  uint8_t ring_[kRingSize] = {};
  int readIndex_ = 0;
  int writeIndex_ = 0;

  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};
