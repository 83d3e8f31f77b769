// The smart keyboard over the fixture layouts: translation, dead keys, locks, the layout switch
// and the loader's checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/monotonic_clock.h"
#include "graphics/smart_keyboard.h"
#include "graphics/tests/kbd_fixture.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace grtest;

// The console stand-in: a lock state to read and a record of the LED writes.
class RecordingKeyboard : public GrSmartKeyboard {
 public:
  int readLockState() override { return deviceLocks; }
  void setLockState(int bits) override { ledWrites.push_back(bits); }

  bool load(std::vector<uint8_t> bytes) {
    vtest::MemFile file(std::move(bytes));
    return loadLayoutsFromStream(&file);
  }
  GrInputEvent press(const std::vector<uint8_t>& keyBytes) {
    GrInputEvent event;
    for (uint8_t keyByte : keyBytes) translate(&event, keyByte);
    return event;
  }

  int deviceLocks = 0;
  std::vector<int> ledWrites;
};

std::vector<GrInputEvent> callbackEvents;
void RecordEvent(GrInputEvent* event) { callbackEvents.push_back(*event); }

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keyboard.load(FixtureFile()));
    callbackEvents.clear();
    GrSetEventCallback(&RecordEvent);
  }
  void TearDown() override { GrSetEventCallback(nullptr); }

  RecordingKeyboard keyboard;
};

struct KeyCase {
  const char* what;
  int deviceLocks;
  std::vector<uint8_t> keyBytes;
  int code;
  int keysym;
  int count;
  int first;
  int second;
  bool repeat;
  int modifiers;
};

uint64_t ClockAt2Point5Seconds() { return 2500000; }

TEST_F(Keyboard, ARecordCarriesTheMillisecondsOfTheClockWhenTheKeyWasTranslated) {
  const Processor::MonotonicSource previous = Processor::SetMonotonicSource(&ClockAt2Point5Seconds);
  const GrInputEvent event = keyboard.press({0x1E});
  Processor::SetMonotonicSource(previous);
  EXPECT_EQ(event.code, GrEventKeyPress);
  EXPECT_EQ(event.time, 2500u);
}

TEST_F(Keyboard, LastEventOfEachKeySequence) {
  constexpr uint8_t R = kRelease;
  constexpr int Caps = 4;
  constexpr int Num = 2;
  const KeyCase cases[] = {
      {"plain letter", 0, {kKeyA}, 256, 'a', 1, 'a', 0, false, 0},
      {"held key repeats", 0, {kKeyA, kKeyA}, 256, 'a', 1, 'a', 0, true, 0},
      {"release of a held key", 0, {kKeyA, kKeyA, kKeyA | R}, 257, 'a', 1, 'a', 0, false, 0},
      {"shift press shows the state before it", 0, {kKeyShift}, 256, 0xFFE1, 0, 0, 0, false, 0},
      {"shift release shows shift",
       0,
       {kKeyShift, kKeyShift | R},
       257,
       0xFFE1,
       0,
       0,
       0,
       false,
       GrModShift},
      {"shift letter", 0, {kKeyShift, kKeyA}, 256, 'a', 1, 'A', 0, false, GrModShift},
      {"caps letter", Caps, {kKeyA}, 256, 'a', 1, 'A', 0, false, GrModCapsLock},
      {"caps shift letter is plain",
       Caps,
       {kKeyShift, kKeyA},
       256,
       'a',
       1,
       'a',
       0,
       false,
       GrModCapsLock | GrModShift},
      {"caps leaves a digit alone", Caps, {kKeyOne}, 256, '1', 1, '1', 0, false, GrModCapsLock},
      {"num lock keypad", Num, {kKeyPad1}, 256, 0xFFB1, 1, '1', 0, false, GrModNumLock},
      {"num lock shift keypad drops shift",
       Num,
       {kKeyShift, kKeyPad1},
       256,
       0xFF9C,
       0,
       0,
       0,
       false,
       GrModNumLock},
      {"keypad without num lock", 0, {kKeyPad1}, 256, 0xFF9C, 0, 0, 0, false, 0},
      {"altgr character consumes alt and altgr",
       0,
       {kKeyAltGr, kKeyA},
       256,
       'a',
       1,
       0xE6,
       0,
       false,
       0},
      {"altgr shift", 0, {kKeyAltGr, kKeyShift, kKeyA}, 256, 'a', 1, 0xC6, 0, false, GrModShift},
      {"altgr caps", Caps, {kKeyAltGr, kKeyA}, 256, 'a', 1, 0xC6, 0, false, GrModCapsLock},
      {"altgr without a character keeps both bits",
       0,
       {kKeyAltGr, kKeyOne},
       256,
       '1',
       0,
       0,
       0,
       false,
       GrModAlt | GrModAltGr},
      {"altgr keypad key without num lock types nothing",
       0,
       {kKeyAltGr, kKeyPad1},
       256,
       0xFF9C,
       0,
       0,
       0,
       false,
       GrModAlt | GrModAltGr},
      {"left alt", 0, {kKeyAlt, kKeyA}, 256, 'a', 1, 'a', 0, false, GrModAlt},
      {"dead key types nothing yet", 0, {kKeyDead}, 256, 0xFE52, 1, 0, 0, false, 0},
      {"dead key release keeps its character",
       0,
       {kKeyDead, kKeyDead | R},
       257,
       0xFE52,
       1,
       '^',
       0,
       false,
       0},
      {"dead key then space",
       0,
       {kKeyDead, kKeyDead | R, kKeySpace},
       256,
       ' ',
       1,
       '^',
       0,
       false,
       0},
      {"dead key composes", 0, {kKeyDead, kKeyDead | R, kKeyE}, 256, 'e', 1, 0xEA, 0, false, 0},
      {"dead key twice", 0, {kKeyDead, kKeyDead | R, kKeyDead}, 256, 0xFE52, 1, '^', 0, false, 0},
      {"dead key without a pair",
       0,
       {kKeyDead, kKeyDead | R, kKeyX},
       256,
       'x',
       2,
       '^',
       'x',
       false,
       0},
      {"shifted dead key opens its own row",
       0,
       {kKeyShift, kKeyDead, kKeyShift | R, kKeyA},
       256,
       'a',
       1,
       0xE5,
       0,
       false,
       0},
      {"dead key over a shift press",
       0,
       {kKeyDead, kKeyShift, kKeyE},
       256,
       'e',
       1,
       0xCA,
       0,
       false,
       GrModShift},
      {"caps lock repeat toggles once",
       0,
       {kKeyCaps, kKeyCaps, kKeyCaps | R, kKeyA},
       256,
       'a',
       1,
       'A',
       0,
       false,
       GrModCapsLock},
      {"caps lock twice",
       0,
       {kKeyCaps, kKeyCaps | R, kKeyCaps, kKeyCaps | R, kKeyA},
       256,
       'a',
       1,
       'a',
       0,
       false,
       0},
      {"insert mode",
       0,
       {kKeyInsert, kKeyInsert | R, kKeyA},
       256,
       'a',
       1,
       'a',
       0,
       false,
       GrModInsert},
      {"key code with no entry", 0, {3}, 256, 0, 0, 0, 0, false, 0},
  };
  for (const KeyCase& c : cases) {
    RecordingKeyboard fresh;
    ASSERT_TRUE(fresh.load(FixtureFile()));
    fresh.deviceLocks = c.deviceLocks;
    ASSERT_TRUE(fresh.GrKeyboard::open());
    const GrInputEvent event = fresh.press(c.keyBytes);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(event.code, c.code);
    EXPECT_EQ(event.keysym, c.keysym);
    EXPECT_EQ(event.characterCount, c.count);
    EXPECT_EQ(event.firstCharacter, c.first);
    EXPECT_EQ(event.secondCharacter, c.second);
    EXPECT_EQ(event.repeat, c.repeat);
    EXPECT_EQ(event.modifiers, c.modifiers);
    EXPECT_EQ(event.window, nullptr);
    EXPECT_EQ(event.extra, 0);
  }
}

TEST_F(Keyboard, CtrlShiftChordSwitchesLayoutOnRelease) {
  constexpr uint8_t R = kRelease;
  EXPECT_EQ(keyboard.layoutCount(), 2);
  EXPECT_EQ(Name(keyboard.currentLayout()->name()), u"Test");
  keyboard.press({kKeyCtrl, kKeyShift, kKeyShift | R});
  ASSERT_EQ(callbackEvents.size(), 1u);
  EXPECT_EQ(callbackEvents[0].code, 264);
  // The name in the file fills all 8 units: the copy is terminated all the same.
  EXPECT_EQ(Name(callbackEvents[0].layoutName), u"TwoLongN");
  EXPECT_EQ(keyboard.press({kKeyA}).firstCharacter, 'q');
  // Ctrl is still down; its release ends the chord without a second switch.
  keyboard.press({kKeyCtrl | R});
  EXPECT_EQ(callbackEvents.size(), 1u);
  // Shift first, Ctrl released first: the switch wraps to the first layout.
  keyboard.press({kKeyShift, kKeyCtrl, kKeyCtrl | R, kKeyShift | R});
  ASSERT_EQ(callbackEvents.size(), 2u);
  EXPECT_EQ(Name(keyboard.currentLayout()->name()), u"Test");
  // Another key inside the chord cancels it.
  keyboard.press({kKeyCtrl, kKeyShift, kKeyA, kKeyA | R, kKeyShift | R, kKeyCtrl | R});
  keyboard.press({kKeyShift, kKeyShift | R, kKeyCtrl, kKeyCtrl | R});
  EXPECT_EQ(callbackEvents.size(), 2u);
  EXPECT_EQ(Name(keyboard.currentLayout()->name()), u"Test");
}

TEST_F(Keyboard, OneLayoutNeverReportsASwitch) {
  auto layouts = std::vector<KBD::Layout>{FixtureLayout(u"Only", 'a')};
  ASSERT_TRUE(keyboard.load(KBD::FileBytes(layouts)));
  keyboard.press({kKeyCtrl, kKeyShift, kKeyShift | kRelease, kKeyCtrl | kRelease});
  EXPECT_TRUE(callbackEvents.empty());
  EXPECT_EQ(keyboard.layoutCount(), 1);
}

TEST_F(Keyboard, LocksFollowTheDeviceAndLightItsLeds) {
  keyboard.deviceLocks = 5;  // Caps and Scroll Lock
  ASSERT_TRUE(keyboard.GrKeyboard::open());
  EXPECT_EQ(keyboard.getModifiers(), GrModCapsLock | GrModScrollLock);
  keyboard.press({kKeyNum, kKeyNum, kKeyNum | kRelease, kKeyCaps, kKeyInsert});
  EXPECT_EQ(keyboard.ledWrites, (std::vector<int>{5, 7, 7, 7, 3, 3}));
  EXPECT_EQ(keyboard.getModifiers(), GrModScrollLock | GrModNumLock | GrModInsert);
}

TEST_F(Keyboard, ReverseLookupSearchesLayoutsInOrderBelowTheLastKey) {
  EXPECT_EQ(keyboard.keysymForChar('A'), 'a');
  EXPECT_EQ(keyboard.keysymForChar(0xC6), 'a');
  // Only the second layout types 'q'; only the last key code types the section sign.
  EXPECT_EQ(keyboard.keysymForChar('Q'), 'q');
  EXPECT_EQ(keyboard.keysymForChar(0xA7), 0);
  EXPECT_EQ(keyboard.keysymForChar(0), 0);
  EXPECT_EQ(keyboard.translateChar('Q'), 'q') << "the toolkit's name for the same lookup";
}

TEST_F(Keyboard, EmptyFileLeavesNoLayoutAndKeysTypeNothing) {
  std::vector<uint8_t> bytes = FixtureFile();
  bytes[0] = bytes[1] = 0;
  ASSERT_TRUE(keyboard.load(bytes));
  EXPECT_EQ(keyboard.currentLayout(), nullptr);
  GrInputEvent event;
  event.keysym = 'z';
  keyboard.translate(&event, kKeyA);
  EXPECT_EQ(event.keysym, 0);
}

TEST_F(Keyboard, DamagedFilesFailAndKeepTheLoadedLayouts) {
  const std::vector<uint8_t> good = FixtureFile();
  const size_t blocks = KBD::kHeaderSize + 2 * sizeof(KBD::LayoutBlock);
  const size_t rowCount = KBD::kHeaderSize + offsetof(KBD::LayoutBlock, rowCount);
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
    size_t width;
  };
  const Damage damages[] = {
      {"a layout beyond the end", 0, 3, 2},
      {"128 compose rows", rowCount, 128, 4},
      {"first row beyond the end", rowCount + 4, static_cast<uint32_t>(good.size() - 11), 4},
      {"row size past the end", blocks, static_cast<uint32_t>(good.size()), 4},
      {"row too small for its pairs", blocks, 12 + 4 * 4 - 1, 4},
      {"empty row size", blocks, 0, 4},
      {"pair count overflowing", blocks + 8, 0x40000001, 4},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bytes = good;
    for (size_t byte = 0; byte < damage.width; ++byte)
      bytes[damage.offset + byte] = static_cast<uint8_t>(damage.value >> (8 * byte));
    EXPECT_FALSE(keyboard.load(bytes)) << damage.what;
  }
  EXPECT_FALSE(keyboard.load(std::vector<uint8_t>(good.begin(), good.begin() + 1819)));
  EXPECT_FALSE(keyboard.loadLayoutsFromStream(nullptr));
  vtest::MemFile shortRead(good);
  shortRead.faults().read_fails_at = 100;
  EXPECT_FALSE(keyboard.loadLayoutsFromStream(&shortRead));
  EXPECT_EQ(keyboard.layoutCount(), 2);
  EXPECT_EQ(keyboard.press({kKeyDead, kKeyE}).firstCharacter, 0xEA);
}

TEST_F(Keyboard, CloseDropsTheLayoutsWithTheirBuffer) {
  EXPECT_TRUE(keyboard.close());
  EXPECT_EQ(keyboard.layoutCount(), 0);
  EXPECT_EQ(keyboard.press({kKeyA}).keysym, 0);
}

// Every cut of the file and every single-byte change either fails to load or loads layouts
// that translate every key in every state without a read outside the buffer (ASan).
TEST(KeyboardFile, EveryCutAndByteChangeLoadsSafely) {
  const std::vector<uint8_t> good = FixtureFile();
  auto exercise = [](std::vector<uint8_t> bytes) {
    RecordingKeyboard keyboard;
    if (!keyboard.load(std::move(bytes))) return;
    for (GrSmartKeyLayout* layout = keyboard.firstLayout(); layout; layout = layout->next) {
      for (int flags : {0, GrModShift | GrModCapsLock, GrModAltGr, GrModNumLock}) {
        for (int key = 0; key < 128; ++key) {
          int out = flags;
          uint16_t character = 0;
          layout->lookup(key, out, &character);
          if (int row = layout->findComposeRow(character); row >= 0)
            layout->compose(row, character);
        }
      }
      layout->keyForChar(0xE9);
    }
  };
  for (size_t size = 0; size < good.size(); ++size)
    exercise(std::vector<uint8_t>(good.begin(), good.begin() + size));
  for (size_t offset = 0; offset < good.size(); ++offset) {
    for (uint8_t change : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> bytes = good;
      bytes[offset] ^= change;
      exercise(std::move(bytes));
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
