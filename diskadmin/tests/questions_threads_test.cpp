// The engine's questions asked from the commit's worker: the disk-error and busy-disk boxes
// (through the recording box maker) and the lock dialog (answered by a chore in its loop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diskadmin/da_callback.h"
#include "diskadmin/lock_dialog.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/controls/button.h"

namespace VELMORA_TEST_FILE {
namespace {

using DaProcessor::EngineHooks;

constexpr int kDisk = 5;
constexpr int kDiskNumber = 2;

class QuestionTest : public datest::DaTest {
 protected:
  void SetUp() override {
    DaTest::SetUp();
    engine.disk_numbers[kDisk] = kDiskNumber;
  }
  // Runs the hook call on a worker, as the engine does during a replay, and returns its answer.
  intptr_t fromWorker(std::function<intptr_t(const EngineHooks&)> call) {
    intptr_t answer = 0;
    onWorker([&] { answer = call(engine.GetHooks()); });
    return answer;
  }
};

struct DiskErrorCase {
  int ioKind;
  uint32_t pressed;
  int expected;
  const char16_t* text;
};

TEST_F(QuestionTest, DiskErrors) {
  const DiskErrorCase cases[] = {
      {2, 0x40, 5, u"Sector 63 of disk 2 could not be read."},
      {3, 0x80, 2, u"Sector 63 of disk 2 could not be written."},
      {4, 0x100, 3, u"Sector 63 of disk 2 could not be reached."},
      {5, 0x2, 1, u"Sector 63 of disk 2 could not be checked."},
      {9, 0x40, 5, u""},
  };
  for (const DiskErrorCase& c : cases) {
    SCOPED_TRACE(c.ioKind);
    answerBox = [&](const datest::AskedBox&) { return c.pressed; };
    const intptr_t given =
        fromWorker([&](const EngineHooks& hooks) { return hooks.io_error(kDisk, c.ioKind, 63, 0); });
    EXPECT_EQ(given, c.expected);
    const datest::AskedBox box = askedBoxes().back();
    EXPECT_EQ(box.kind, 1u);
    EXPECT_EQ(box.buttons, 0x1c2u);
    EXPECT_EQ(box.text, c.text);
    EXPECT_TRUE(box.key.empty());
  }
}

struct BusyCase {
  const char* name;
  const char16_t* owner;  // null: the application's own text
  bool withOwner;
  uint32_t pressed;
  int expected;
  std::u16string text;
};

TEST_F(QuestionTest, BusyDisks) {
  const std::u16string ours = datest::catalogueText(1910);
  ASSERT_FALSE(ours.empty());
  const BusyCase cases[] = {
      {"ours", ours.c_str(), true, 0x40, 5, u"Disk 2 is in use by another part of this program."},
      {"another", u"fsck", true, 0x2, 1, u"Disk 2 is in use by fsck."},
      {"unknown", nullptr, false, 0x40, 5, u"Disk 2 is in use."},
      {"closed", nullptr, false, 2, 1, u"Disk 2 is in use."},
  };
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.name);
    answerBox = [&](const datest::AskedBox&) { return c.pressed; };
    const intptr_t given = fromWorker([&](const EngineHooks& hooks) {
      return hooks.disk_lock_answer(kDisk, reinterpret_cast<intptr_t>(c.owner));
    });
    EXPECT_EQ(given, c.expected);
    const datest::AskedBox box = askedBoxes().back();
    EXPECT_EQ(box.buttons, 0x42u);
    EXPECT_EQ(box.text, c.text);
  }
}

TEST_F(QuestionTest, TheOwnerTextIsTheApplicationsAndStaysItsOwn) {
  uint8_t owned = 1;
  const intptr_t text = fromWorker([&](const EngineHooks& hooks) {
    return hooks.disk_lock_text(&owned);
  });
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)),
            datest::catalogueText(1910));
}

// Waits in the loop for the lock dialog, notes its buttons and presses one.
class LockAnswerer : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    auto* dialog = dynamic_cast<FXVDaLockDialog*>(application->getModalWindow());
    if (dialog == nullptr) {
      // Looks again a little later: a chore at once would keep the GUI from the asking worker.
      application->addTimeout(5, this, 1);
      return 1;
    }
    buttons.clear();
    collect(dialog);
    dialog->handle(dialog, fxsel(MsgCommand, press), nullptr);
    return 1;
  }
  void collect(FXWindow* window) {
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
      if (auto* button = dynamic_cast<FXButton*>(child)) buttons.push_back(button->getSelector());
      collect(child);
    }
  }
  FXVelmoraApp* application = nullptr;
  uint32_t press = 0;
  std::vector<uint32_t> buttons;
};

struct LockCase {
  const char* name;
  int flags;
  int32_t mode;
  uint32_t press;
  std::vector<uint32_t> buttons;
  int expected;
};

TEST_F(QuestionTest, LockedPartitions) {
  const LockCase cases[] = {
      {"retry", 0, 0, 71, {71, 70}, 5},
      {"force", 1, 0, 72, {71, 72, 70}, 6},
      {"give up", 0, 0, 70, {71, 70}, 1},
      {"closed", 0, 0, FXDialogBox::IdCancel, {71, 70}, 1},
      {"other choice", 0, 3, 73, {71, 73, 70}, 4},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    da().lockMode = c.mode;
    LockAnswerer answerer;
    answerer.application = &da();
    answerer.press = c.press;
    const intptr_t given = fromWorker([&](const EngineHooks& hooks) {
      da().addChore(&answerer, 1, nullptr, nullptr, false);
      return hooks.volume_lock_answer(9, c.flags, 0);
    });
    EXPECT_EQ(given, c.expected);
    EXPECT_EQ(answerer.buttons, c.buttons);
  }
}

// A wizard's callback on top of the application: its calls still reach the application's answers
// on the GUI side, while the disk-open value stays the engine's default.
TEST_F(QuestionTest, AWizardsCallbackHandsItsCallsToTheApplication) {
  FXVDaCallback wizard(&da());
  DaProcessor::PushCallback(&wizard);
  answerBox = [](const datest::AskedBox&) { return 0x80u; };
  EXPECT_EQ(fromWorker([](const EngineHooks& hooks) { return hooks.io_error(kDisk, 2, 63, 0); }),
            2);
  EXPECT_EQ(askedBoxes().back().text, u"Sector 63 of disk 2 could not be read.");
  uint8_t owned = 1;
  EXPECT_EQ(fromWorker([&](const EngineHooks& hooks) { return hooks.disk_lock_text(&owned); }), 0);
  DaProcessor::PopCallback(&wizard);
  // Without an application it answers on the asking thread with the engine's defaults.
  FXVDaCallback alone(nullptr);
  EXPECT_EQ(alone.RunCall([] { return intptr_t(5); }), 5);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
