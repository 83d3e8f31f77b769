// The dialog box: what ends execute (Escape, accept and cancel commands, plain letters as the
// buttons' hot keys), the swallowed Escape release, and a frame made and removed by every run.

#include "toolkit/windows/dialog_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/button.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/io/registry.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

constexpr int kEscape = 0xFF1B;
constexpr int kReturn = 0xFF0D;

struct Key {
  int keysym;
  int modifiers;
};

// Notes, each time the dialog shows, whether it has its frame and where the window stands.
class ProbeDialog : public FXDialogBox {
 public:
  using FXDialogBox::FXDialogBox;
  void showPlaced(int32_t placement) override {
    FXDialogBox::showPlaced(placement);
    shown.push_back({getFrame() != nullptr, getX(), getY()});
  }
  struct Shown {
    bool framed;
    int32_t x;
    int32_t y;
  };
  std::vector<Shown> shown;
};

class DialogBoxTest : public wintest::WindowTest {
 protected:
  // A dialog with an accepting "&Save", a cancelling "&Cancel" and a default "&OK" that accepts.
  ProbeDialog* dialog() {
    auto* made = new ProbeDialog(&application(), FXUnicodeString::fromUtf16(u"Probe"), 0, 100, 80,
                                 200, 100, 4, 4, 4, 4, 2, 2);
    new FXButton(made, FXUnicodeString::fromUtf16(u"&Save"), nullptr, made, FXDialogBox::IdAccept,
                 0, 0, 0, 0, 0, 1, 1, 1, 1);
    new FXButton(made, FXUnicodeString::fromUtf16(u"&Cancel"), nullptr, made, FXDialogBox::IdCancel,
                 0, 0, 0, 0, 0, 1, 1, 1, 1);
    new FXButton(made, FXUnicodeString::fromUtf16(u"&OK"), nullptr, made, FXDialogBox::IdAccept,
                 ButtonDefault, 0, 0, 0, 0, 1, 1, 1, 1);
    return made;
  }

  // Queues a key's press and release; the loop that runs next takes them.
  static void postKey(Key key) {
    for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
      GrInputEvent record;
      record.code = code;
      record.keysym = key.keysym;
      record.modifiers = key.modifiers;
      if (key.keysym < 0x7F) {
        record.characterCount = 1;
        record.firstCharacter = key.keysym;
      }
      GrPostInputEvent(record);
    }
  }

  // Runs the dialog over the queued keys, then an Escape that ends a run nothing else ended, and
  // drops what the run left in the queue.
  int32_t executeWith(FXDialogBox* box, const std::vector<Key>& keys) {
    for (const Key& key : keys) postKey(key);
    postKey({kEscape, 0});
    const int32_t code = box->execute(FXTopWindow::PlaceOverOwner);
    while (GrEventPending()) application().runOneEvent();
    return code;
  }

  static FXEvent keyEvent(uint32_t code, uint32_t state, const char16_t* text) {
    FXEvent event;
    event.code = code;
    event.state = state;
    event.text = FXUnicodeString::fromUtf16(text);
    return event;
  }
};

TEST_F(DialogBoxTest, KeysEndExecuteWithTheCodeOfTheirCommand) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int32_t code;
  };
  const Case cases[] = {
      {"Escape", {}, 0},
      {"Return presses the default OK", {{kReturn, 0}}, 1},
      {"a plain s presses Save", {{'s', 0}}, 1},
      {"Alt+S presses Save", {{'s', FXStateAlt}}, 1},
      {"Control+S presses nothing", {{'s', FXStateControl}}, 0},
      {"a plain c presses Cancel", {{'c', 0}, {'s', 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeDialog* box = dialog();
    EXPECT_EQ(executeWith(box, c.keys), c.code);
    delete box;
  }
}

TEST_F(DialogBoxTest, CloseAsksTheTargetAndCancelsUnlessItObjects) {
  ProbeDialog* box = dialog();
  RecordingTarget target;
  box->setTarget(&target);
  box->setSelector(7);
  target.answer = 0;
  EXPECT_EQ(executeWith(box, {}), 0);
  ASSERT_EQ(target.ofType(MsgClose).size(), 1u);
  EXPECT_EQ(target.ofType(MsgClose)[0].identifier, 7u);
  // A target that takes the close keeps the dialog running: Return then ends it.
  target.answer = 1;
  postKey({kEscape, 0});
  EXPECT_EQ(executeWith(box, {{kReturn, 0}}), 1);
  delete box;
}

TEST_F(DialogBoxTest, EscapeReleaseIsSwallowedAndLetterReleasesReachTheHotKeys) {
  ProbeDialog* box = dialog();
  RecordingTarget target;
  FXAccelTable* table = box->getAccelTable();
  ASSERT_NE(table, nullptr);
  // Escape's release is taken before the lookup that would find it as Alt+Escape.
  table->addAccel(0x80000 | kEscape, &target, 0, fxsel(MsgCommand, 1));
  table->addAccel(0x80000 | 'x', &target, 0, fxsel(MsgCommand, 2));
  FXEvent escape = keyEvent(kEscape, 0, u"\x1b");
  EXPECT_EQ(box->handle(box, fxsel(MsgKeyRelease, 0), &escape), 1);
  EXPECT_TRUE(target.received.empty());
  // The release of a plain letter, its top bit set, is looked up as Alt plus the letter, text
  // or not.
  FXEvent letter = keyEvent(0x80000000u | 'x', 0, u"");
  EXPECT_EQ(box->handle(box, fxsel(MsgKeyRelease, 0), &letter), 1);
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].identifier, 2u);
  // Not with Control held.
  FXEvent controlled = keyEvent('x', FXStateControl, u"x");
  EXPECT_EQ(box->handle(box, fxsel(MsgKeyRelease, 0), &controlled), 0);
  EXPECT_EQ(target.received.size(), 1u);
  delete box;
}

TEST_F(DialogBoxTest, BlanksAndControlCharactersAreNotTakenAsHotKeys) {
  ProbeDialog* box = dialog();
  RecordingTarget target;
  box->getAccelTable()->addAccel(0x80000 | ' ', &target, fxsel(MsgCommand, 1), 0);
  FXEvent blank = keyEvent(' ', 0, u" ");
  EXPECT_EQ(box->handle(box, fxsel(MsgKeyPress, 0), &blank), 0);
  EXPECT_TRUE(target.received.empty());
  delete box;
}

// The frame made around an unsized window must not raise it to the smallest size before the
// shell's create gives it its default size.
TEST_F(DialogBoxTest, ADialogWithoutSizeRunsAtItsDefaultSize) {
  auto* box = new ProbeDialog(&application(), FXUnicodeString::fromUtf16(u"Sized"), 0x320000, 0, 0,
                              0, 0, 8, 8, 8, 8, 4, 4);
  for (int row = 0; row < 6; ++row)
    new FXButton(box, FXUnicodeString::fromUtf16(u"&Change..."), nullptr, nullptr, 0, 0, 0, 0, 0, 0,
                 4, 4, 2, 2);
  const int32_t width = box->getDefaultWidth();
  const int32_t height = box->getDefaultHeight(width);
  ASSERT_GT(height, 60);
  EXPECT_EQ(executeWith(box, {}), 0);
  ASSERT_EQ(box->shown.size(), 1u);
  EXPECT_EQ(box->getWidth(), width);
  EXPECT_EQ(box->getHeight(), height);
  delete box;
}

TEST_F(DialogBoxTest, EveryRunMakesAndRemovesTheFrameAndReadsTheSettings) {
  ProbeDialog* box = dialog();
  box->setSettingsName(u"ProbeDialog");
  FXRegistry& registry = *application().getRegistry();
  const FXUnicodeString section = FXUnicodeString::fromUtf16(u"ProbeDialog");
  EXPECT_EQ(executeWith(box, {}), 0);
  EXPECT_EQ(box->getFrame(), nullptr);
  EXPECT_FALSE(box->id());
  // The first run wrote the frame's geometry; the second reads the changed one.
  EXPECT_NE(registry.readIntEntry(section, FXUnicodeString::fromUtf16(u"Widthnormal"), -1), -1);
  registry.writeIntEntry(section, FXUnicodeString::fromUtf16(u"Xnormal"), 30);
  registry.writeIntEntry(section, FXUnicodeString::fromUtf16(u"Ynormal"), 40);
  EXPECT_EQ(executeWith(box, {}), 0);
  EXPECT_EQ(box->getFrame(), nullptr);
  ASSERT_EQ(box->shown.size(), 2u);
  EXPECT_TRUE(box->shown[0].framed);
  EXPECT_TRUE(box->shown[1].framed);
  // The frame stands at the read place: its content starts inside it.
  EXPECT_GE(box->shown[1].x, 30);
  EXPECT_GE(box->shown[1].y, 40);
  EXPECT_LT(box->shown[1].x, 30 + 20);
  EXPECT_LT(box->shown[1].y, 40 + 40);
  delete box;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
