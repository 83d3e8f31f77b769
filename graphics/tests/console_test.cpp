// The console keyboard and console switching over a recording console: what the console is set
// to and given back, the key-byte ring, Ctrl+Alt+Fn, and switching away and back while a worker
// paints under the GUI lock.

#include "graphics/linux_keyboard.h"

#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/system_root.h"
#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "graphics/console_switch.h"
#include "graphics/event_wait.h"
#include "graphics/mouse.h"
#include "graphics/screen.h"
#include "graphics/testing/screen_devices.h"
#include "graphics/tests/gpm_root.h"
#include "graphics/window.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::FakeConsole;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr GrTimeout kPoll{0, 0};
constexpr GrTimeout kWatchdog{10, 0};

// Key codes of the shipped US layout.
constexpr uint8_t kCtrl = 29;
constexpr uint8_t kKeyA = 30;
constexpr uint8_t kShift = 42;
constexpr uint8_t kAlt = 56;
constexpr uint8_t kF2 = 60;
constexpr uint8_t kF3 = 61;
constexpr uint8_t kRelease = 0x80;

int threadCount() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (tasks && readdir(tasks)) ++count;
  if (tasks) closedir(tasks);
  return count;
}

// A 32-bit screen and the console stand-in, with the shipped layouts in the resource store.
class ConsoleScreen : public ::testing::Test {
 protected:
  ConsoleScreen() : working(VELMORA_KEYBOARD_DIR), program(u"" VELMORA_KEYBOARD_DIR "/none") {
    Processor::SetSystemRoot(root.path());
    ResetResourceStore(&program, &working);
    frameBuffer.setMode(kWidth, kHeight, 32, 8, 8, 8);
    GrSetFrameBuffer(&frameBuffer);
    GrSetConsole(&console);
  }
  ~ConsoleScreen() override {
    GrCloseScreen();
    GrSetConsole(nullptr);
    GrSetFrameBuffer(nullptr);
    ResetResourceStore();
    Processor::SetSystemRoot("/");
  }

  bool open() {
    int width = 0, height = 0, depth = 0;
    return GrOpenScreen(&width, &height, &depth, 0);
  }
  // The next event that is not a motion; fails the test when none comes in time.
  GrInputEvent nextEvent() {
    GrInputEvent event;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(kWatchdog.seconds)) {
      if (GrWaitEvent(&event, &kWatchdog) && event.code != GrEventMotion) return event;
    }
    ADD_FAILURE() << "no event";
    return event;
  }
  // Runs the event wait, letting other threads take the GUI mutex, while `busy` holds; fails the
  // test when it still holds after the watchdog's time.
  template <class Busy>
  void waitWhile(Busy busy) {
    const auto start = std::chrono::steady_clock::now();
    const GrTimeout aWhile{0, 20000};
    GrInputEvent event;
    while (busy()) {
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kWatchdog.seconds));
      GrWaitEvent(&event, &aWhile);
    }
  }
  // Until the console stand-in's pipe is empty: the reader has taken every byte.
  void waitForReader() {
    for (int i = 0; i < 1000 && console.pending() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(console.pending(), 0);
  }

  vtest::TempDir root;
  posix_dir working;
  std::u16string program;
  grtest::FakeFrameBuffer frameBuffer;
  FakeConsole console;
};

TEST_F(ConsoleScreen, TheConsoleIsTakenIntoRawUseAndGivenBackByClose) {
  const termios before = console.attributes;
  ASSERT_TRUE(open());
  ASSERT_NE(GrKeyboard::current, nullptr);
  EXPECT_EQ(GrKeyboard::current->layoutCount(), 2);
  EXPECT_EQ(console.valuesOf(KDSKBMODE), std::vector<intptr_t>{K_MEDIUMRAW});
  EXPECT_EQ(console.valuesOf(KDSETMODE), std::vector<intptr_t>{KD_GRAPHICS});
  EXPECT_EQ(console.valuesOf(VT_SETMODE), std::vector<intptr_t>{VT_PROCESS | 12 << 8 | 12 << 16});
  const termios raw = console.attributes;
  EXPECT_EQ(raw.c_iflag, tcflag_t(IGNBRK | IGNPAR));
  EXPECT_EQ(raw.c_oflag, 0u);
  EXPECT_EQ(raw.c_cflag & ~tcflag_t(CBAUD), tcflag_t(CS8 | CREAD));
  EXPECT_EQ(raw.c_lflag, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetispeed(&raw), speed_t(B9600));
  EXPECT_EQ(cfgetospeed(&raw), speed_t(B9600));
  EXPECT_EQ(raw.c_cc[VINTR], before.c_cc[VINTR]);
  GrCloseScreen();
  EXPECT_TRUE(console.restored());
  EXPECT_EQ(console.valuesOf(KDSKBMODE), (std::vector<intptr_t>{K_MEDIUMRAW, K_XLATE}));
  EXPECT_EQ(console.valuesOf(KDSETMODE), (std::vector<intptr_t>{KD_GRAPHICS, KD_TEXT}));
  EXPECT_EQ(GrKeyboard::current, nullptr);
}

struct ConsoleCase {
  const char* name;
  const char* acceptedPath;
  unsigned long refused;
  std::vector<intptr_t> displayModes;
  const char* message;
};

TEST_F(ConsoleScreen, TheScreenOpensWhateverTheConsoleAllows) {
  const ConsoleCase cases[] = {
      {"the second path", "/dev/tty", 0, {KD_GRAPHICS, KD_TEXT}, ""},
      {"no display mode", "/dev/tty0", KDGETMODE, {}, ""},
      {"no console", "none", 0, {}, "ZADIREDU: Filed to open a tty\n"},
  };
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    console.requests.clear();
    console.opened.clear();
    console.acceptedPath = c.acceptedPath;
    console.refused = {c.refused};
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(open());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    GrCloseScreen();
    EXPECT_EQ(console.valuesOf(KDSETMODE), c.displayModes);
    EXPECT_TRUE(console.restored());
  }
  EXPECT_EQ(console.opened, (std::vector<std::string>{"/dev/tty0", "/dev/tty"}));
}

TEST_F(ConsoleScreen, AFailedOpenLeavesNoReaderAndTheConsoleAsItWas) {
  // A sanitizer's own helper thread starts with the first thread of the process.
  std::thread([] {}).join();
  const int threads = threadCount();
  struct sigaction before {};
  sigaction(GrConsoleSwitchSignal, nullptr, &before);
  frameBuffer.refuseVariable = true;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(open());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.valuesOf(KDSKBMODE), (std::vector<intptr_t>{K_MEDIUMRAW, K_XLATE}));
  EXPECT_TRUE(console.restored());
  EXPECT_EQ(GrKeyboard::current, nullptr);
  EXPECT_EQ(threadCount(), threads);
  EXPECT_EQ(frameBuffer.openHandles, 0);
  // A switch request now must not reach a handler whose wake descriptor is gone.
  struct sigaction after {};
  sigaction(GrConsoleSwitchSignal, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // A retry finds the console free again.
  frameBuffer.refuseVariable = false;
  EXPECT_TRUE(open());
  EXPECT_EQ(threadCount(), threads + 1);
}

TEST_F(ConsoleScreen, AFullRingKeeps127BytesAndBeepsForTheLast) {
  ASSERT_TRUE(open());
  ::testing::internal::CaptureStdout();
  console.sendKeys(std::vector<uint8_t>(GrLinuxKeyboard::kRingSize, kKeyA));
  waitForReader();
  int presses = 0;
  int repeats = 0;
  GrInputEvent event;
  while (GrWaitEvent(&event, &kPoll)) {
    presses += event.code == GrEventKeyPress && event.firstCharacter == 'a';
    repeats += event.repeat;
  }
  GrCloseScreen();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\a");
  EXPECT_EQ(presses, 127);
  EXPECT_EQ(repeats, 126);
}

// Records a test posts come after the exposes, in posting order, ahead of the key bytes already
// waiting; a click posted without a window gets the one under its pointer; close drops the rest.
TEST_F(ConsoleScreen, PostedRecordsComeAfterExposesAndAheadOfKeys) {
  ASSERT_TRUE(open());
  console.sendKeys({kKeyA});
  waitForReader();
  // The reader has read the byte; it is in the ring once queued.
  for (int i = 0; i < 1000 && !GrKeyboard::current->hasInput(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(GrKeyboard::current->hasInput());
  GrWindow child;
  GrWindow::create(&child, GrRootWindow(), 10, 10, 20, 20, nullptr);
  child.show();
  GrInputEvent key;
  key.code = GrEventKeyPress;
  key.keysym = 'x';
  key.characterCount = 1;
  key.firstCharacter = 'x';
  key.modifiers = 0x4;
  GrInputEvent click;
  click.code = GrEventLeftPress;
  click.x = click.y = 15;
  GrInputEvent onRoot = click;
  onRoot.code = GrEventLeftRelease;
  onRoot.window = GrRootWindow();
  for (const GrInputEvent& posted : {key, click, onRoot}) GrPostInputEvent(posted);
  EXPECT_TRUE(GrEventPending());
  std::vector<GrInputEvent> taken;
  GrInputEvent event;
  while (GrWaitEvent(&event, &kPoll)) taken.push_back(event);
  size_t exposes = 0;
  while (exposes < taken.size() && taken[exposes].code == GrEventExpose) ++exposes;
  EXPECT_GE(exposes, 1u);
  ASSERT_EQ(taken.size(), exposes + 4);
  const GrInputEvent* input = taken.data() + exposes;
  EXPECT_EQ(input[0].code * 1000 + input[0].keysym, GrEventKeyPress * 1000 + 'x');
  EXPECT_EQ(input[0].window, nullptr);
  EXPECT_EQ(input[0].modifiers, 0x4);
  EXPECT_EQ(input[1].code, GrEventLeftPress);
  EXPECT_EQ(input[1].window, &child);
  EXPECT_EQ(input[2].code, GrEventLeftRelease);
  EXPECT_EQ(input[2].window, GrRootWindow());
  EXPECT_EQ(input[3].code * 1000 + input[3].firstCharacter, GrEventKeyPress * 1000 + 'a');
  child.hide();
  child.destroy();
  GrPostInputEvent(key);
  GrCloseScreen();
  ASSERT_TRUE(open());
  while (GrWaitEvent(&event, &kPoll)) EXPECT_EQ(event.code, GrEventExpose);
}

TEST_F(ConsoleScreen, ARecordPostedByAnotherThreadEndsABlockingWait) {
  ASSERT_TRUE(open());
  GrInputEvent event;
  while (GrWaitEvent(&event, &kPoll)) {
  }
  GrInputEvent key;
  key.code = GrEventKeyPress;
  key.keysym = 'z';
  std::thread poster([&key] { GrPostInputEvent(key); });
  const GrInputEvent taken = nextEvent();
  poster.join();
  EXPECT_EQ(taken.code * 1000 + taken.keysym, GrEventKeyPress * 1000 + 'z');
}

struct SwitchKeyCase {
  std::vector<uint8_t> held;
  uint8_t key;
  std::vector<intptr_t> consoles;
};

TEST_F(ConsoleScreen, CtrlAltFunctionKeysActivateAConsole) {
  const SwitchKeyCase cases[] = {
      {{kCtrl, kAlt, kShift}, kF3, {13}},
      {{kCtrl, kAlt}, kF2, {2}},
      {{kAlt}, kF2, {}},
  };
  ASSERT_TRUE(open());
  for (const SwitchKeyCase& c : cases) {
    console.requests.clear();
    std::vector<uint8_t> bytes = c.held;
    bytes.push_back(c.key);
    bytes.push_back(uint8_t(c.key | kRelease));
    for (uint8_t held : c.held) bytes.push_back(uint8_t(held | kRelease));
    console.sendKeys(bytes);
    for (size_t i = 0; i < bytes.size(); ++i) nextEvent();
    EXPECT_EQ(console.valuesOf(VT_ACTIVATE), c.consoles) << int(c.key);
  }
}

// Switching away and back while a worker paints under the GUI lock and the mouse runs: the
// frame buffer is left alone while away, the pointer still moves, every window is exposed on the
// way back, the lock keys come from the kernel and held keys count as released.
TEST_F(ConsoleScreen, SwitchingAwayAndBackWhileAWorkerPaints) {
  grtest::GpmRoot gpm;
  ASSERT_TRUE(open());
  GrWindow child;
  GrWindow::create(&child, GrRootWindow(), 8, 8, 20, 10, nullptr);
  child.show();
  GrInputEvent event;
  while (GrWaitEvent(&event, &kPoll)) {
  }
  console.sendKeys({kShift});
  EXPECT_EQ(nextEvent().code, GrEventKeyPress);
  EXPECT_EQ(GrKeyboard::current->getModifiers(), GrModShift);

  raise(GrConsoleSwitchSignal);
  EXPECT_FALSE(GrWaitEvent(&event, &kPoll));
  EXPECT_FALSE(grScreen.consoleActive);
  EXPECT_EQ(console.valuesOf(VT_RELDISP), std::vector<intptr_t>{1});
  const std::vector<uint8_t> shown = frameBuffer.memory;

  std::atomic<bool> stop{false};
  std::atomic<int> paints{0};
  std::thread worker([&] {
    while (!stop.load()) {
      GrLockGui();
      GrRegion area;
      area.setRect(0, 0, kWidth, kHeight);
      grScreen.screenContext->setForeground(0x3366FFu + uint32_t(paints.load()));
      grScreen.screenContext->fillRegion(area);
      GrUnlockGui(false);
      paints.fetch_add(1);
      std::this_thread::yield();
    }
  });
  gpm.send({0x87, 4, 3, 0, 0});
  waitWhile([&] { return paints.load() < 20; });
  EXPECT_TRUE(frameBuffer.memory == shown);
  int x = 0, y = 0;
  GrQueryPointer(&x, &y, nullptr);
  EXPECT_EQ(x * 1000 + y, (kWidth / 2 + 4) * 1000 + kHeight / 2 - 3);

  console.leds = 4;
  raise(GrConsoleSwitchSignal);
  bool rootExposed = false;
  bool childExposed = false;
  while (!(rootExposed && childExposed) && !::testing::Test::HasFailure()) {
    event = nextEvent();
    rootExposed |= event.code == GrEventExpose && event.window == GrRootWindow();
    childExposed |= event.code == GrEventExpose && event.window == &child;
  }
  const int painted = paints.load();
  waitWhile([&] { return paints.load() < painted + 5; });
  stop.store(true);
  // The worker may be waiting for the GUI mutex, which this thread holds outside the wait.
  GrUnlockGui(false);
  worker.join();
  GrLockGui();
  EXPECT_TRUE(grScreen.consoleActive);
  EXPECT_EQ(console.valuesOf(VT_RELDISP), (std::vector<intptr_t>{1, VT_ACKACQ}));
  EXPECT_EQ(GrKeyboard::current->getModifiers(), GrModCapsLock);
  EXPECT_FALSE(frameBuffer.memory == shown);
  child.destroy();
}

// The signal arrives while the GUI thread sleeps without a time-out: the keyboard reader turns the
// handler's note into a nudge, and the wait comes back with the repaint.
TEST_F(ConsoleScreen, ASwitchBackWakesAWaitWithoutTimeOut) {
  ASSERT_TRUE(open());
  raise(GrConsoleSwitchSignal);
  GrInputEvent event;
  EXPECT_FALSE(GrWaitEvent(&event, &kPoll));
  ASSERT_FALSE(grScreen.consoleActive);
  const pthread_t gui = pthread_self();
  std::thread signaller([gui] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(gui, GrConsoleSwitchSignal);
  });
  const auto start = std::chrono::steady_clock::now();
  // A wake-up still counted from the reader's earlier nudges ends a wait at once.
  while (!GrWaitEvent(&event, &kWatchdog) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
  }
  signaller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(event.code, GrEventExpose);
  EXPECT_TRUE(grScreen.consoleActive);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
