// Accelerator tables and the key combinations read from accelerator and label texts, with the
// real keyboard of the headless screen and with none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/keyboard.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

struct Sent {
  FXObject* sender;
  uint32_t selector;
  void* data;
};

class Target : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    sent.push_back({sender, selector, data});
    return 0;
  }
  std::vector<Sent> sent;
};

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

FXEvent keyEvent(uint32_t code, uint32_t state) {
  FXEvent event;
  event.code = code;
  event.state = state;
  return event;
}

constexpr uint32_t kPress = fxsel(MsgCommand, 38);
constexpr uint32_t kRelease = fxsel(MsgCommand, 39);

TEST(AccelTable, AddingAKeyTwiceKeepsOneEntryWithTheSecondTargetAndMessages) {
  FXAccelTable table;
  Target first;
  Target second;
  table.addAccel(0x40073, &first, kPress, 0);
  table.addAccel(0x40073, &second, kRelease, kPress);
  EXPECT_EQ(table.getCount(), 1u);
  EXPECT_EQ(table.targetForKey(0x40073), &second);
  table.removeAccel(0);
  table.removeAccel(0x40074);
  EXPECT_TRUE(table.hasKey(0x40073));
  table.removeAccel(0x40073);
  EXPECT_FALSE(table.hasKey(0x40073));
  EXPECT_EQ(table.targetForKey(0x40073), nullptr);
  // Key 0 is a key like any other when added.
  table.addAccel(0, &first, kPress, 0);
  EXPECT_TRUE(table.hasKey(0));
}

TEST(AccelTable, KeysMatchOnShiftControlAndAltOnlyAndReachTheTargetWithTheSenderReceived) {
  FXAccelTable table;
  Target save;
  Target saveAs;
  Target sender;
  table.addAccel(fxparseaccel(text(u"Ctrl+S")), &save, kPress, kRelease);
  table.addAccel(fxparseaccel(text(u"Ctrl+Shift+S")), &saveAs, kPress, 0);
  struct Case {
    uint32_t code;
    uint32_t state;
    Target* reached;
  };
  const Case cases[] = {
      // Caps Lock, Num Lock, buttons and the after-a-key bit take no part.
      {u's', 0x4 | 0x2 | 0x20 | 0x80 | 0x800, &save},
      {u'S', 0x5, &saveAs},
      {u's', 0x0, nullptr},
      {u's', 0x4 | 0x8, nullptr},
  };
  for (const Case& c : cases) {
    save.sent.clear();
    saveAs.sent.clear();
    FXEvent event = keyEvent(c.code, c.state);
    const int32_t answer = table.handle(&sender, fxsel(MsgKeyPress, 0), &event);
    EXPECT_EQ(answer, c.reached != nullptr ? 1 : 0) << c.code << " " << c.state;
    if (c.reached == nullptr) continue;
    ASSERT_EQ(c.reached->sent.size(), 1u);
    EXPECT_EQ(c.reached->sent[0].sender, &sender);
    EXPECT_EQ(c.reached->sent[0].selector, kPress);
    EXPECT_EQ(c.reached->sent[0].data, &event);
  }
  // A press entry without a release message lets the release go on.
  FXEvent release = keyEvent(u'S', 0x5);
  EXPECT_EQ(table.handle(&sender, fxsel(MsgKeyRelease, 0), &release), 0);
  FXEvent plainRelease = keyEvent(u's', 0x4);
  EXPECT_EQ(table.handle(&sender, fxsel(MsgKeyRelease, 0), &plainRelease), 1);
  EXPECT_EQ(save.sent.back().selector, kRelease);
  // An entry without a target is not handled.
  table.addAccel(0x40078, nullptr, kPress, kRelease);
  FXEvent orphan = keyEvent(u'x', 0x4);
  EXPECT_EQ(table.handle(&sender, fxsel(MsgKeyPress, 0), &orphan), 0);
}

TEST(AccelTable, IsAClassOfItsOwnMadeByName) {
  EXPECT_STREQ(FXAccelTable().getClassName(), "FXAccelTable");
}

// The texts' key combinations: an accelerator, the hot key with a keyboard whose 'f' and 'e'
// keys give their own characters, and the mark's position.
struct TextCase {
  const char16_t* text;
  uint32_t accelerator;
  uint32_t hotKey;
  int32_t hotKeyOffset;
};

const TextCase kTextCases[] = {
    {u"", 0, 0, -1},
    {u"Ctrl", 0, 0, -1},
    {u"Ctrl+", 0, 0, -1},
    {u"Ctrl+S", 0x40073, 0, -1},
    {u"Shift+a", 0x10041, 0, -1},
    {u"Alt+F4", 0x8FFC1, 0, -1},
    {u"Ctrl+Shift+F1", 0x5FFBE, 0, -1},
    {u"Ctl-x", 0x40078, 0, -1},
    {u"Ctrl+Del", 0x40000, 0, -1},
    {u"ctrl+alt+x", 0xC0078, 0, -1},
    {u"CTRL+X", 0x40078, 0, -1},
    {u"Shift+x", 0x10058, 0, -1},
    {u"Ctrl++", 0, 0, -1},
    {u"Ctrl+A\tmore", 0x40061, 0, -1},
    {u"F", 0x66, 0, -1},
    {u"F1x", 0, 0, -1},
    {u"F9", 0xFFC6, 0, -1},
    {u"F0", 0xFFBD, 0, -1},
    {u"F10", 0xFFC7, 0, -1},
    {u"F12", 0xFFC9, 0, -1},
    {u"Bksp", 0xFF08, 0, -1},
    {u"&File", 0, 0x80066, 0},
    {u"Fi&le", 0, 0x8006C, 2},
    {u"Save && &Exit", 0, 0x80065, 8},
    {u"A&-B", 0, 0, 1},
    {u"A&&B", 0, 0, -1},
    {u"AB&", 0, 0, -1},
    {u"&\tx", 0x26, 0, 0},
    {u"Open\t&File", 0, 0, -1},
};

class HotKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless16)); }
  void TearDown() override { grtest::CloseHeadlessScreen(); }
};

TEST_F(HotKeys, TextsGiveTheirKeyCombinationsWithTheRealKeyboard) {
  ASSERT_NE(GrKeyboard::current, nullptr);
  for (const TextCase& c : kTextCases) {
    const FXUnicodeString label = text(c.text);
    EXPECT_EQ(fxparseaccel(label), c.accelerator) << std::u16string(c.text).size() << " " << c.accelerator;
    EXPECT_EQ(fxfindhotkey(label), c.hotKey) << c.hotKeyOffset;
    EXPECT_EQ(fxfindhotkeyoffset(label), c.hotKeyOffset) << c.hotKey;
  }
}

TEST(HotKeysWithoutKeyboard, NoTextGivesAHotKeyButAccelerators) {
  ASSERT_EQ(GrKeyboard::current, nullptr);
  for (const TextCase& c : kTextCases) {
    const FXUnicodeString label = text(c.text);
    EXPECT_EQ(fxparseaccel(label), c.accelerator);
    EXPECT_EQ(fxfindhotkey(label), 0u);
    EXPECT_EQ(fxfindhotkeyoffset(label), c.hotKeyOffset);
  }
}

TEST(HotKeysWithoutKeyboard, DigitsBeyondAsciiNeverReachTheModifierBits) {
  // Arabic-Indic and full-width digits are decimal digits too.
  EXPECT_EQ(fxparseaccel(text(u"F\u0661")) >> 16, 0u);
  EXPECT_EQ(fxparseaccel(text(u"Ctrl+F\uFF11\uFF12")) >> 16, 4u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
