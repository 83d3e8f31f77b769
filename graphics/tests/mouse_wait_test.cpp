// The mouse reader and the event wait, run against each other: a test system root holds a
// listening socket at "/dev/gpmctl" and a FIFO at "/dev/gpmdata" into which the tests write gpm
// packets. Every wait has a time-out, so a lost wake-up fails instead of hanging.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/monotonic_clock.h"
#include "core/system_root.h"
#include "graphics/cursor.h"
#include "graphics/event_wait.h"
#include "graphics/keyboard.h"
#include "graphics/mouse.h"
#include "graphics/paint.h"
#include "graphics/tests/gpm_root.h"
#include "graphics/tests/test_screen.h"
#include "graphics/window.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Clock = std::chrono::steady_clock;
using grtest::GpmRoot;
using grtest::Packet;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kCentreX = kWidth / 2;
constexpr int kCentreY = kHeight / 2;
constexpr GrTimeout kPoll{0, 0};
constexpr GrTimeout kWatchdog{10, 0};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Key bytes as a console would deliver them: a byte's keysym is the byte itself, and 0x7F gives
// none. Bytes are put in by any thread.
class KeyboardDouble : public GrKeyboard {
 public:
  void push(uint8_t byte) {
    const std::lock_guard lock(mutex_);
    bytes_.push_back(byte);
  }
  void setModifiers(int modifiers) { modifiers_ = modifiers; }
  void translate(GrInputEvent* event, uint8_t byte) override {
    event->code = byte & 0x80 ? GrEventKeyRelease : GrEventKeyPress;
    event->keysym = (byte & 0x7F) == 0x7F ? 0 : byte & 0x7F;
  }
  bool hasInput() override {
    const std::lock_guard lock(mutex_);
    return !bytes_.empty();
  }
  void readEvent(GrInputEvent* event) override {
    uint8_t byte;
    {
      const std::lock_guard lock(mutex_);
      if (bytes_.empty()) return;
      byte = bytes_.front();
      bytes_.pop_front();
    }
    translate(event, byte);
  }

 private:
  std::mutex mutex_;
  std::deque<uint8_t> bytes_;
};

class MouseWait : public ::testing::Test {
 protected:
  MouseWait() : screen(kWidth, kHeight) {
    GrStartMouse();
    GrLockGui();
    // Wake-ups counted by earlier tests end a wait each; the first motion reports the centre.
    GrInputEvent event;
    for (int i = 0; i < 2000; ++i) GrWaitEvent(&event, &kPoll);
  }
  ~MouseWait() override {
    GrUnlockGui(false);
    GrStopMouse();
    GrKeyboard::current = nullptr;
  }

  // The next event; fails when none comes within the watchdog's time.
  GrInputEvent next() {
    GrInputEvent event;
    const Clock::time_point start = Clock::now();
    while (!GrWaitEvent(&event, &kWatchdog)) {
      if (secondsSince(start) > kWatchdog.seconds) {
        ADD_FAILURE() << "no event";
        break;
      }
    }
    return event;
  }
  // How long a wait that must bring no event took.
  double secondsWithoutEvent(const GrTimeout& timeout) {
    GrInputEvent event;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(GrWaitEvent(&event, &timeout));
    return secondsSince(start);
  }
  bool nothingMore() {
    GrInputEvent event;
    return !GrWaitEvent(&event, &kPoll) && !GrMousePending();
  }
  // Waits until the reader has moved the pointer to x, y. Without the mouse mutex: inside a paint
  // the reader may hold it while it waits for the screen.
  void awaitPointer(int x, int y) {
    const Clock::time_point start = Clock::now();
    int px = -1;
    int py = -1;
    while (secondsSince(start) < kWatchdog.seconds) {
      GrMousePosition(px, py);
      if (px == x && py == y) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "pointer at " << px << "," << py << " not " << x << "," << y;
  }

  grtest::TestScreen screen;
  GpmRoot gpm;
};

struct Expected {
  int code;
  int x;
  int y;
};

struct PacketCase {
  const char* name;
  std::vector<Packet> packets;
  std::vector<Expected> events;
};

void PrintTo(const PacketCase& packetCase, std::ostream* out) { *out << packetCase.name; }

class MousePackets : public MouseWait, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(MousePackets, BecomeEventsInOrder) {
  for (const Packet& packet : GetParam().packets) gpm.send(packet);
  for (const Expected& expected : GetParam().events) {
    const GrInputEvent event = next();
    EXPECT_EQ(event.code, expected.code);
    EXPECT_EQ(event.x, expected.x);
    EXPECT_EQ(event.y, expected.y);
    EXPECT_EQ(event.window, GrRootWindow());
  }
  EXPECT_TRUE(nothingMore());
}

constexpr int cx = kCentreX;
constexpr int cy = kCentreY;

INSTANTIATE_TEST_SUITE_P(
    Gpm, MousePackets,
    ::testing::Values(
        PacketCase{"MotionThenPressAtTheNewPlace",
                   {{0x83, 3, 0, 0, 0}},
                   {{1, cx + 3, cy}, {2, cx + 3, cy}}},
        PacketCase{"PressThenReleaseInPlace",
                   {{0x83, 0, 0, 0, 0}, {0x87, 0, 0, 0, 0}},
                   {{2, cx, cy}, {4, cx, cy}}},
        PacketCase{"TwoButtonsLowestBitFirst", {{0x82, 0, 0, 0, 0}}, {{2, cx, cy}, {8, cx, cy}}},
        PacketCase{"MiddlePressAndRelease",
                   {{0x85, 0, 0, 0, 0}, {0x87, 0, 0, 0, 0}},
                   {{32, cx, cy}, {64, cx, cy}}},
        PacketCase{
            "RightRelease", {{0x86, 0, 0, 0, 0}, {0x87, 0, 0, 0, 0}}, {{8, cx, cy}, {16, cx, cy}}},
        PacketCase{"DoubledAboveFiveAndYUpwards", {{0x87, 3, 2, 3, 1}}, {{1, cx + 12, cy - 3}}},
        PacketCase{"NegativeDeltas", {{0x87, 0xFE, 0xFF, 0, 0}}, {{1, cx - 2, cy + 1}}},
        PacketCase{"AStrayByteIsSkipped", {{0x00, 0x83, 0, 0, 0, 0}}, {{2, cx, cy}}},
        PacketCase{"AShortPacketWaitsForItsRest",
                   {{0x83, 1, 0}, {0, 0}},
                   {{1, cx + 1, cy}, {2, cx + 1, cy}}}),
    [](const ::testing::TestParamInfo<PacketCase>& info) { return info.param.name; });

TEST_F(MouseWait, TheRingKeeps127ButtonChangesAndDropsThe128th) {
  for (int i = 0; i < 128; ++i) gpm.send({uint8_t(i % 2 ? 0x87 : 0x83), 0, 0, 0, 0});
  gpm.send({0x87, 1, 0, 0, 0});
  awaitPointer(kCentreX + 1, kCentreY);
  for (int i = 0; i < 127; ++i) {
    const GrInputEvent event = next();
    ASSERT_EQ(event.code, i % 2 ? 4 : 2) << i;
  }
  const GrInputEvent motion = next();
  EXPECT_EQ(motion.code, 1);
  EXPECT_EQ(motion.x, kCentreX + 1);
  int buttons = 0;
  GrQueryPointer(nullptr, nullptr, &buttons);
  EXPECT_EQ(buttons, 0x87);
  EXPECT_TRUE(nothingMore());
}

TEST_F(MouseWait, ThePointerStopsAtTheScreenEdgesThemselves) {
  for (int i = 0; i < 4; ++i) gpm.send({0x87, 100, 100, 0, 0});
  awaitPointer(kWidth, 0);
  for (int i = 0; i < 4; ++i) gpm.send({0x87, 0x9C, 0x9C, 0, 0});
  awaitPointer(0, kHeight);
  // A mode read puts the pointer back at the centre.
  GrResetPointer();
  int x = 0;
  int y = 0;
  GrQueryPointer(&x, &y, nullptr);
  EXPECT_EQ(x, kCentreX);
  EXPECT_EQ(y, kCentreY);
}

TEST_F(MouseWait, AWakeUpFromAnotherThreadEndsTheWaitAtOnce) {
  std::thread waker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    GrWakeUp();
  });
  GrInputEvent event;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(GrWaitEvent(&event, &kWatchdog));
  EXPECT_LT(secondsSince(start), 5.0);
  waker.join();
}

TEST_F(MouseWait, AWakeUpWhileBusyEndsTheNextWaitWithoutWaiting) {
  GrWakeUp();
  GrInputEvent event;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(GrWaitEvent(&event, &kWatchdog));
  EXPECT_LT(secondsSince(start), 1.0);
}

TEST_F(MouseWait, AReaderNudgeMakesTheWaitLookAgain) {
  std::thread sender([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gpm.send({0x83, 0, 0, 0, 0});
  });
  const GrInputEvent event = next();
  EXPECT_EQ(event.code, GrEventLeftPress);
  sender.join();
}

TEST_F(MouseWait, ANudgeThatBringsNothingKeepsTheTimeOutFromTheCall) {
  std::thread nudger([] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      GrNudgeWait();
    }
  });
  // Restarted at each nudge, the time-out would end after 1.1 s.
  const double waited = secondsWithoutEvent({0, 500000});
  EXPECT_GE(waited, 0.5);
  EXPECT_LT(waited, 1.0);
  nudger.join();
}

TEST_F(MouseWait, AHalfSecondTimeOutEndsTheWaitWithoutAnEvent) {
  const double waited = secondsWithoutEvent({0, 500000});
  EXPECT_GE(waited, 0.5);
  EXPECT_LT(waited, 3.0);
}

TEST_F(MouseWait, AWorkerGetsTheGuiLockWhileTheGuiThreadHoldingItTwiceWaits) {
  GrLockGui();
  std::atomic<bool> entered{false};
  std::thread worker([&] {
    GrLockGui();
    entered = true;
    GrUnlockGui(true);
  });
  GrInputEvent event;
  EXPECT_FALSE(GrWaitEvent(&event, &kWatchdog));
  EXPECT_TRUE(entered);
  worker.join();
  bool free = true;
  std::thread prober([&] {
    free = grScreen.guiMutex.try_lock();
    if (free) grScreen.guiMutex.unlock();
  });
  prober.join();
  EXPECT_FALSE(free) << "the wait gave the GUI lock back at every level";
  GrUnlockGui(false);
}

// A worker running a nested loop holds the GUI lock twice; its waits give up one level, so the
// screen's owner stays out for as long as the nested loop runs.
TEST_F(MouseWait, AWaitOffTheOwnersThreadKeepsOneLevelOfTheGuiLock) {
  GrUnlockGui(false);
  grScreen.owner = std::this_thread::get_id();
  std::atomic<bool> waiting{false};
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    GrLockGui();
    GrLockGui();
    waiting = true;
    const GrTimeout slice{0, 20000};
    GrInputEvent event;
    while (!stop) GrWaitEvent(&event, &slice);
    GrUnlockGui(false);
    GrUnlockGui(false);
  });
  while (!waiting) std::this_thread::yield();
  bool taken = false;
  std::thread prober([&] {
    const Clock::time_point start = Clock::now();
    while (!taken && secondsSince(start) < 0.2) {
      taken = grScreen.guiMutex.try_lock();
      if (taken) grScreen.guiMutex.unlock();
    }
  });
  prober.join();
  stop = true;
  GrWakeUp();
  worker.join();
  grScreen.owner = std::thread::id();
  GrLockGui();
  EXPECT_FALSE(taken) << "the worker's wait gave the GUI lock up at every level";
}

TEST_F(MouseWait, StopReturnsWhileTheReaderWaitsForBytes) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Clock::time_point start = Clock::now();
  GrStopMouse();
  EXPECT_LT(secondsSince(start), 2.0);
  EXPECT_FALSE(GrMousePending());
}

TEST_F(MouseWait, AVanishedWriterDoesNotMakeTheReaderSpin) {
  gpm.closeWriter();
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const auto cpu = [](const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  EXPECT_LT(cpu(after) - cpu(before), 0.2);
  gpm.openWriter();
  gpm.send({0x83, 0, 0, 0, 0});
  EXPECT_EQ(next().code, GrEventLeftPress);
}

TEST_F(MouseWait, KeysComeThroughTheKeyboardAndMouseEventsCarryItsModifiers) {
  KeyboardDouble keyboard;
  keyboard.setModifiers(0x5);
  GrKeyboard::current = &keyboard;
  EXPECT_FALSE(GrEventPending());
  keyboard.push(0x7F);
  keyboard.push(0x1E);
  EXPECT_TRUE(GrEventPending());
  GrNudgeWait();
  GrInputEvent event = next();
  EXPECT_EQ(event.code, GrEventKeyPress);
  EXPECT_EQ(event.keysym, 0x1E);
  EXPECT_EQ(event.window, nullptr);
  gpm.send({0x83, 0, 0, 0, 0});
  event = next();
  EXPECT_EQ(event.code, GrEventLeftPress);
  EXPECT_EQ(event.modifiers, 0x5);
  EXPECT_TRUE(nothingMore());
}

TEST_F(MouseWait, ExposesComeFirstAndMouseEventsNameTheWindowUnderThePointer) {
  GrOpenRootWindow();
  GrWindow window;
  GrWindow::create(&window, GrRootWindow(), 20, 20, 20, 10, nullptr);
  window.show();
  gpm.send({0x83, 0, 0, 0, 0});
  awaitPointer(kCentreX, kCentreY);
  std::vector<GrWindow*> exposed;
  GrInputEvent event = next();
  for (; event.code == GrEventExpose && exposed.size() < 10; event = next())
    exposed.push_back(event.window);
  EXPECT_EQ(exposed, (std::vector<GrWindow*>{GrRootWindow(), &window}));
  EXPECT_EQ(event.code, GrEventLeftPress);
  EXPECT_EQ(event.window, &window);
  GrResetRootWindow();
}

// A fake monotonic clock that the reader thread reads too.
std::atomic<uint64_t> fakeMicroseconds{0};
uint64_t FakeClock() { return fakeMicroseconds.load(); }

class FakeClockScope {
 public:
  explicit FakeClockScope(uint64_t microseconds) {
    fakeMicroseconds = microseconds;
    previous = Processor::SetMonotonicSource(&FakeClock);
  }
  ~FakeClockScope() { Processor::SetMonotonicSource(previous); }

 private:
  Processor::MonotonicSource previous;
};

TEST_F(MouseWait, ButtonRecordsCarryTheMillisecondsOfTheClockWhenTheReaderQueuedThem) {
  const FakeClockScope clock(12345678901);
  gpm.send({0x83, 0, 0, 0, 0});
  awaitPointer(kCentreX, kCentreY);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  fakeMicroseconds = 99000000;
  const GrInputEvent press = next();
  EXPECT_EQ(press.code, GrEventLeftPress);
  EXPECT_EQ(press.time, uint32_t(12345678));
}

// The handler the toolkit installs does no more than this.
void RingFromHandler(int) { GrWakeUpFromSignal(); }

class SignalWakeUp : public MouseWait {
 protected:
  SignalWakeUp() {
    struct sigaction action{};
    action.sa_handler = &RingFromHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, &previous);
  }
  ~SignalWakeUp() override { sigaction(SIGUSR2, &previous, nullptr); }

  struct sigaction previous{};
};

TEST_F(SignalWakeUp, ASignalFromAnotherThreadEndsABlockingWait) {
  const pthread_t gui = pthread_self();
  std::thread raiser([gui] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(gui, SIGUSR2);
  });
  GrInputEvent event;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(GrWaitEvent(&event, &kWatchdog));
  EXPECT_LT(secondsSince(start), 5.0);
  raiser.join();
}

TEST_F(SignalWakeUp, ASignalCaughtWhileBusyEndsTheNextWaitOnceAndOnlyOnce) {
  raise(SIGUSR2);
  raise(SIGUSR2);
  GrInputEvent event;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(GrWaitEvent(&event, &kWatchdog));
  EXPECT_LT(secondsSince(start), 1.0);
  EXPECT_GE(secondsWithoutEvent({0, 200000}), 0.2);
}

// The pointer drawn by the reader while the GUI thread paints.
class PointerAndMouse : public MouseWait {
 protected:
  static constexpr uint32_t kPointerPixel = 0x00F04020;
  static constexpr int kSize = 6;
  PointerAndMouse() {
    GrImage picture;
    picture.init(kSize, kSize, 0);
    for (int i = 0; i < kSize * kSize; ++i) std::memcpy(picture.pixels + 4 * i, &kPointerPixel, 4);
    GrBitmap mask;
    mask.init(kSize, kSize);
    std::memset(mask.bits, 0xFF, size_t(mask.rowBytes()) * kSize);
    shape = GrCreateCursor(picture, &mask, 0, 0);
    GrSetCursor(shape.get());
  }
  ~PointerAndMouse() override { shape.reset(); }
  uint32_t at(int x, int y) {
    const std::lock_guard lock(grScreen.screenMutex);
    uint32_t value;
    std::memcpy(&value, screen.frame.pixel(x, y), 4);
    return value;
  }
  bool screenIsClear() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (at(x, y) != 0) return false;
      }
    }
    return true;
  }

  std::unique_ptr<GrCursor> shape;
};

TEST_F(PointerAndMouse, TheEndOfAPaintCatchesUpWithTheMouse) {
  EXPECT_EQ(at(kCentreX, kCentreY), kPointerPixel);
  GrRegion over;
  over.setRect(kCentreX, kCentreY, kCentreX + 1, kCentreY + 1);
  GrBeginPaint(over);
  EXPECT_EQ(at(kCentreX, kCentreY), 0u);
  gpm.send({0x87, 10, 0, 0, 0});
  awaitPointer(kCentreX + 20, kCentreY);
  EXPECT_EQ(at(kCentreX + 20, kCentreY), 0u) << "moved during the paint";
  GrEndPaint();
  EXPECT_EQ(at(kCentreX + 20, kCentreY), kPointerPixel);
  EXPECT_EQ(at(kCentreX, kCentreY), 0u);
}

TEST_F(PointerAndMouse, DeletingTheShapeWhileItMovesLeavesAClearScreen) {
  std::thread mover([this] {
    for (int i = 0; i < 200; ++i) gpm.send({0x87, uint8_t(i % 20 < 10 ? 3 : 0xFD), 1, 0, 0});
  });
  GrRegion corner;
  corner.setRect(0, 0, 8, 8);
  for (int i = 0; i < 20; ++i) {
    GrBeginPaint(corner);
    GrEndPaint();
    std::this_thread::yield();
  }
  shape.reset();
  mover.join();
  // Back and forth across, and up to the top edge.
  awaitPointer(kCentreX, 0);
  EXPECT_TRUE(screenIsClear());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
