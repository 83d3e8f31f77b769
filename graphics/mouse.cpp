#include "graphics/mouse.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/monotonic_clock.h"
#include "core/system_root.h"
#include "graphics/cursor.h"
#include "graphics/event_wait.h"
#include "graphics/paint.h"
#include "graphics/screen.h"

namespace {

constexpr int kRingSize = 128;
constexpr int kButtonBits = 2 | 4 | 8 | 16 | 32 | 64;
// Buttons up: gpm's bits are active-low.
constexpr int kAllUp = 7;
constexpr int kPacketSize = 5;
// The first bytes of a gpm packet: 0x80 with the three button bits.
constexpr uint8_t kSyncMask = 0xF8;
constexpr uint8_t kSyncValue = 0x80;
constexpr int kLongestBackOffMs = 1000;

struct RingEntry {
  int code = 0;
  int x = 0;
  int y = 0;
  int extra = 0;
  uint32_t time = 0;
};

struct MouseState {
  std::mutex mutex;
  // Written under the mutex; read without it by the paint bracket.
  std::atomic<int> x{0};
  std::atomic<int> y{0};
  int reportedX = 0;
  int reportedY = 0;
  int lastButtons = 0;
  int previousButtons = kAllUp;
  RingEntry ring[kRingSize];
  int readIndex = 0;
  int writeIndex = 0;
  bool present = false;
  int device = -1;
  int wake = -1;
  std::atomic<bool> stopping{false};
  std::thread reader;
};

MouseState mouse;

int doubledAbove5(int delta) { return std::abs(delta) > 5 ? delta * 2 : delta; }

int buttonChanges(int buttons, int previous) {
  struct Button {
    int bit;
    int pressed;
    int released;
  };
  static constexpr Button kButtons[] = {{4, GrEventLeftPress, GrEventLeftRelease},
                                        {2, GrEventMiddlePress, GrEventMiddleRelease},
                                        {1, GrEventRightPress, GrEventRightRelease}};
  int code = 0;
  for (const Button& button : kButtons) {
    if ((buttons ^ previous) & button.bit)
      code |= (buttons & button.bit) ? button.released : button.pressed;
  }
  return code;
}

// Under the mouse mutex: moves the pointer and queues the button change; false when the ring
// was full and the change is lost.
bool queue(int code, int buttons, int x, int y) {
  if (code & GrEventMotion) {
    mouse.x.store(x);
    mouse.y.store(y);
    GrMoveCurrentCursor(x, y);
  }
  if (!(code & kButtonBits)) return true;
  mouse.lastButtons = buttons;
  const int next = (mouse.writeIndex + 1) % kRingSize;
  if (next == mouse.readIndex) return false;
  mouse.ring[mouse.writeIndex] = RingEntry{code, x, y, 0, Processor::MonotonicMilliseconds()};
  mouse.writeIndex = next;
  return true;
}

bool takePacket(const uint8_t packet[kPacketSize]) {
  const std::lock_guard lock(mouse.mutex);
  const int buttons = packet[0];
  const int dx = doubledAbove5(int8_t(packet[1]) + int8_t(packet[3]));
  const int dy = doubledAbove5(-(int8_t(packet[2]) + int8_t(packet[4])));
  int code = (dx || dy) ? GrEventMotion : 0;
  code |= buttonChanges(buttons, mouse.previousButtons);
  mouse.previousButtons = buttons;
  const int x = std::clamp(mouse.x.load() + dx, 0, grScreen.width);
  const int y = std::clamp(mouse.y.load() + dy, 0, grScreen.height);
  return queue(code, buttons, x, y);
}

// Waits for the device or the wake descriptor, or only for the latter for `milliseconds`; false
// once stop was asked.
bool waitReadable(bool forDevice, int milliseconds) {
  pollfd fds[2] = {{mouse.wake, POLLIN, 0}, {mouse.device, POLLIN, 0}};
  poll(fds, forDevice ? 2 : 1, forDevice ? -1 : milliseconds);
  return !mouse.stopping.load();
}

void readerLoop() {
  uint8_t packet[kPacketSize];
  int have = 0;
  int backOffMs = 10;
  while (waitReadable(true, -1)) {
    const ssize_t count = read(mouse.device, packet + have, size_t(kPacketSize - have));
    if (count <= 0) {
      // A writer gone or a lasting error: do not spin on it.
      if (!waitReadable(false, backOffMs)) return;
      backOffMs = std::min(backOffMs * 2, kLongestBackOffMs);
      continue;
    }
    backOffMs = 10;
    have += int(count);
    // One lost byte would shift every later packet into phantom clicks: drop bytes until a
    // packet starts.
    while (have > 0 && (packet[0] & kSyncMask) != kSyncValue) {
      std::memmove(packet, packet + 1, size_t(--have));
    }
    if (have < kPacketSize) continue;
    have = 0;
    if (takePacket(packet)) GrNudgeWait();
  }
}

int connectProbe() {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = Processor::SystemPath("/dev/gpmctl");
  if (path.size() >= sizeof(address.sun_path) ||
      (std::memcpy(address.sun_path, path.c_str(), path.size() + 1),
       connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)) {
    close(probe);
    return -1;
  }
  return probe;
}

int openDevice() {
  const int device =
      open(Processor::SystemPath("/dev/gpmdata").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (device < 0) return -1;
  const int flags = fcntl(device, F_GETFL);
  if (flags < 0 || fcntl(device, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    close(device);
    return -1;
  }
  return device;
}

void startReader() {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  mouse.reader = std::thread(readerLoop);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

void GrStartMouse() {
  {
    const std::lock_guard lock(mouse.mutex);
    mouse.x.store(grScreen.width / 2);
    mouse.y.store(grScreen.height / 2);
    mouse.reportedX = mouse.reportedY = 0;
    mouse.present = false;
    mouse.lastButtons = 0;
    mouse.previousButtons = kAllUp;
    mouse.readIndex = mouse.writeIndex = 0;
  }
  const int probe = connectProbe();
  if (probe < 0) return;
  mouse.device = openDevice();
  mouse.wake = mouse.device < 0 ? -1 : eventfd(0, EFD_CLOEXEC);
  if (mouse.device >= 0 && mouse.wake >= 0) {
    const std::lock_guard lock(mouse.mutex);
    mouse.present = true;
    mouse.stopping.store(false);
    startReader();
    GrPointerShowsFromNowOn();
  } else {
    if (mouse.device >= 0) close(mouse.device);
    mouse.device = -1;
  }
  close(probe);
}

void GrStopMouse() {
  if (mouse.reader.joinable()) {
    mouse.stopping.store(true);
    const uint64_t one = 1;
    if (write(mouse.wake, &one, sizeof(one)) < 0) {
      // The counter cannot overflow from one write; the reader sees the stop flag on its next pass.
    }
    mouse.reader.join();
  }
  if (mouse.device >= 0) close(mouse.device);
  if (mouse.wake >= 0) close(mouse.wake);
  mouse.device = mouse.wake = -1;
  const std::lock_guard lock(mouse.mutex);
  if (mouse.present) GrPointerHiddenFromNowOn();
  mouse.present = false;
}

void GrResetPointer() {
  const std::lock_guard lock(mouse.mutex);
  GrForgetCursor();
  mouse.x.store(grScreen.width / 2);
  mouse.y.store(grScreen.height / 2);
}

void GrQueryPointer(int* x, int* y, int* buttons) {
  const std::lock_guard lock(mouse.mutex);
  if (x) *x = mouse.x.load();
  if (y) *y = mouse.y.load();
  if (buttons) *buttons = mouse.lastButtons;
}

bool GrMousePending() {
  const std::lock_guard lock(mouse.mutex);
  if (!mouse.present) return false;
  return mouse.readIndex != mouse.writeIndex || mouse.x.load() != mouse.reportedX ||
         mouse.y.load() != mouse.reportedY;
}

bool GrTakeMouseEvent(GrInputEvent& event) {
  const std::lock_guard lock(mouse.mutex);
  if (!mouse.present) return false;
  int x = mouse.x.load();
  int y = mouse.y.load();
  RingEntry* oldest = nullptr;
  if (mouse.readIndex != mouse.writeIndex) {
    oldest = &mouse.ring[mouse.readIndex];
    x = oldest->x;
    y = oldest->y;
  }
  event.x = x;
  event.y = y;
  event.extra = 0;
  event.time = Processor::MonotonicMilliseconds();
  if (x != mouse.reportedX || y != mouse.reportedY) {
    // A motion to the place of a click comes before the click.
    event.code = GrEventMotion;
    mouse.reportedX = x;
    mouse.reportedY = y;
    return true;
  }
  if (!oldest) return false;
  const int buttons = oldest->code & kButtonBits;
  event.code = buttons & -buttons;
  event.extra = oldest->extra;
  event.time = oldest->time;
  oldest->code &= ~event.code;
  if (!(oldest->code & kButtonBits)) mouse.readIndex = (mouse.readIndex + 1) % kRingSize;
  return true;
}

void GrMousePosition(int& x, int& y) {
  x = mouse.x.load();
  y = mouse.y.load();
}

std::mutex& GrMouseMutex() { return mouse.mutex; }
