// The application on the GUI thread over the scripted engine: the texts of errors and drive
// letters, the pending dialog's life, progress outside a commit and the lock dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diskadmin/lock_dialog.h"
#include "diskadmin/tests/da_fixture.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/controls/button.h"
#include "toolkit/draw/image.h"
#include "toolkit/windows/root_window.h"
#include "widgets/controls/icon_animation.h"
#include "widgets/dialogs/progress_dialog.h"

namespace VELMORA_TEST_FILE {
namespace {

using Commands = std::vector<std::pair<int, intptr_t>>;

using DaAppTest = datest::DaTest;

TEST_F(DaAppTest, ErrorTexts) {
  EXPECT_TRUE(da().errorText(0, nullptr).empty()) << "nothing failed yet";
  EXPECT_EQ(datest::text(da().errorText(0, "device gone")), u"device gone");
  // An error the catalogue does not name: the engine's own text, else a general one.
  da().recordError(0, 0, 24, 9999, "sector 12 unreadable", 0);
  EXPECT_TRUE(da().lastErrorWasKind24());
  EXPECT_EQ(da().getResultWord(), 9999);
  EXPECT_EQ(datest::text(da().getLastErrorText()), u"sector 12 unreadable");
  EXPECT_EQ(datest::text(da().errorText(0, "sector 12 unreadable")), u"sector 12 unreadable");
  EXPECT_FALSE(da().errorText(0, nullptr).empty());
  da().recordError(0, 0, 5, 17, nullptr, 0);
  EXPECT_FALSE(da().lastErrorWasKind24());
  EXPECT_EQ(datest::text(da().errorText(DaCommitNotStarted, nullptr)), datest::catalogueText(1319));
}

TEST_F(DaAppTest, DriveLetters) {
  struct Case {
    intptr_t letter;
    bool withColon;
    bool filterSet;
    const char16_t* expected;
  };
  const Case cases[] = {
      {'C', true, false, u"C:"},
      {'C', false, true, u"C"},
      {0, true, false, u""},
      {'c', true, false, u""},
  };
  for (const Case& c : cases) {
    engine.ClearCommands();
    engine.queries[54] = c.letter;
    engine.queries[6] = c.filterSet ? 1 : 0;
    EXPECT_EQ(datest::text(da().driveLetterText(88, c.withColon)), c.expected);
    Commands expected = {{60, 139}};
    if (c.filterSet) expected.push_back({60, 34});
    expected.insert(expected.end(), {{60, 36}, {60, 42}, {60, 50}, {51, 88}, {59, 139}});
    EXPECT_EQ(engine.Commands(), expected) << "the selection is saved and restored";
  }
}

TEST_F(DaAppTest, ThePendingDialogIsShownOnceAndLeavesTheWaitCursorAlone) {
  const uint32_t cursorBefore = da().getModality();
  EXPECT_TRUE(da().showPendingDialog());
  FXVDaPendingDialog* dialog = da().getPendingDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isShown());
  EXPECT_TRUE(da().showPendingDialog());
  EXPECT_EQ(da().getPendingDialog(), dialog);
  EXPECT_EQ(da().dialogsMade, 1);
  EXPECT_EQ(da().handle(nullptr, fxsel(MsgCommand, FXVDaApp::IdClosePending), nullptr), 1);
  EXPECT_EQ(da().getPendingDialog(), nullptr);
  EXPECT_EQ(da().getModality(), cursorBefore);
  EXPECT_EQ(da().handle(nullptr, fxsel(MsgCommand, FXVDaApp::IdShowPending), nullptr), 1);
  da().closePendingDialog();
  EXPECT_EQ(da().handle(nullptr, fxsel(MsgCommand, FXVDaApp::IdLockDialog), nullptr), 0);
}

TEST_F(DaAppTest, ProgressOfOneStepOpensAndClosesOneBusyLevel) {
  const int32_t before = da().busyLevel();
  da().onPartitionProgress(3, 0, 1);
  EXPECT_EQ(da().busyLevel(), before + 1);
  da().onPartitionProgress(3, 1, 1);
  EXPECT_EQ(da().busyLevel(), before);
  // A cancel request pending: nothing is shown, no level opened.
  engine.Command(107, 1);
  da().onPartitionProgress(3, 0, 4);
  EXPECT_EQ(da().busyLevel(), before);
}

TEST_F(DaAppTest, ARefreshWithoutChangesTellsNobody) {
  da().rescanMask = 0;
  EXPECT_EQ(da().refreshDevices(), 0);
  da().rescanMask = 1;
  EXPECT_EQ(da().refreshDevices(), 1);
  EXPECT_EQ(da().rescans, 2);
}

// A browser that remembers the change masks it was told.
class RecordingBrowser : public FXVBrowser {
 public:
  using FXVBrowser::FXVBrowser;
  void changed(uint32_t mask) override { masks.push_back(mask); }
  std::vector<uint32_t> masks;
};

TEST_F(DaAppTest, AChangingRefreshTellsEveryRegisteredBrowser) {
  RecordingBrowser first(&da());
  RecordingBrowser second(&da());
  RecordingBrowser outside(&da());
  da().registerObject(&first);
  da().registerObject(&second);
  da().rescanMask = 1;
  // The engine's model-changed chore is the road a rescan takes.
  EXPECT_EQ(da().handle(nullptr, fxsel(MsgChore, FXVDaApp::ChoreRefreshDevices), nullptr), 1);
  EXPECT_EQ(first.masks, std::vector<uint32_t>{0xffffffffu});
  EXPECT_EQ(second.masks, std::vector<uint32_t>{0xffffffffu});
  EXPECT_TRUE(outside.masks.empty()) << "a browser that never registered was told";
  da().unregisterObject(&second);
  da().rescanMask = 0x10;
  EXPECT_EQ(da().refreshDevices(), 0) << "only bit 0 means the model changed";
  da().rescanMask = 1;
  EXPECT_EQ(da().refreshDevices(), 1);
  EXPECT_EQ(first.masks.size(), 2u);
  EXPECT_EQ(second.masks.size(), 1u) << "an unregistered browser was told";
  da().unregisterObject(&first);
}

// A progress listener that remembers the texts and the animations it was given.
class RecordingListener : public QuietProgressDisplay {
 public:
  void setText(const Processor::String& text) override {
    texts.push_back(datest::text(FXUnicodeString::fromUnicodeString(text)));
  }
  void setAnimation(FXImage*, int32_t, int32_t) override { ++animations; }
  bool has(const std::u16string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::vector<std::u16string> texts;
  int animations = 0;
};

TEST_F(DaAppTest, TheEngineStartFlagThatSkipsTheDiskCheck) {
  // The computer is there but has no disk: the check asks about it and closes the computer.
  engine.queries[36] = 1;
  engine.queries[201] = 0;
  struct Case {
    uint32_t flags;
    bool checks;
  };
  for (const Case c : {Case{0x200, false}, Case{0, true}}) {
    SCOPED_TRACE(c.flags);
    RecordingListener listener;
    da().addProgressListener(&listener);
    const size_t boxesBefore = askedBoxes().size();
    engine.ClearCommands();
    da().startFlags = c.flags;
    da().startDiskEngine();
    da().removeProgressListener(&listener);
    EXPECT_EQ(listener.has(datest::catalogueText(361)), c.checks);
    EXPECT_EQ(askedBoxes().size() - boxesBefore, c.checks ? 1u : 0u);
    EXPECT_EQ(da().hasNoUsableDisk(), c.checks);
    const auto commands = engine.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair<int, intptr_t>(25, 0)),
              c.checks ? 1 : 0);
  }
}

TEST_F(DaAppTest, OpeningAndClosingTheComputer) {
  struct Case {
    intptr_t current;  // query 36 before the call
    bool created;      // command 19 makes the computer
    bool opened;
    Commands commands;
  };
  const Case cases[] = {
      {1, false, true, {{7, 0}}},
      // Made, but without a disk: the disk check closes it again and asks the user.
      {0, true, false, {{7, 0}, {19, 0}, {25, 0}}},
      {0, false, false, {{7, 0}, {19, 0}}},
  };
  engine.queries[201] = 0;
  for (const Case& c : cases) {
    engine.queries[36] = c.current;
    engine.command_effects[19] = [this, &c](intptr_t) {
      if (c.created) engine.queries[36] = 1;
    };
    engine.ClearCommands();
    EXPECT_EQ(da().openComputer(0), c.opened);
    EXPECT_EQ(engine.Commands(), c.commands);
  }
  engine.command_effects.erase(19);
  for (const intptr_t current : {0, 1}) {
    engine.queries[36] = current;
    engine.ClearCommands();
    EXPECT_EQ(da().closeComputer(), current != 0);
    EXPECT_EQ(engine.Commands(), current != 0 ? Commands({{7, 0}, {25, 0}}) : Commands({{7, 0}}));
  }
}

TEST_F(DaAppTest, TheStepAnimationBelongsToTheBusyDialog) {
  RecordingListener listener;
  da().addProgressListener(&listener);
  // The fixture's busy window takes no pictures: none is handed over, none is lost.
  da().enableProgressDialog();
  da().onStepProgress(0, 0, 0, 4);
  da().onStepProgress(0, 0, 4, 4);
  EXPECT_EQ(listener.animations, 0);
  // The real progress dialog owns what it is handed: each step's start replaces the picture and
  // the dialog frees the last one when the busy state ends (ASan checks both frees).
  fxvWidgetCreators().progressDialog = [](FXWindow* owner, const FXUnicodeString& title,
                                          uint32_t options, int32_t x, int32_t y, int32_t width,
                                          int32_t height) {
    return static_cast<FXVProgressBase*>(
        new FXVProgressDialog(owner, title, options, x, y, width, height));
  };
  da().onStepProgress(0, 0, 0, 4);
  auto* dialog = dynamic_cast<FXVProgressDialog*>(da().busyWindow());
  ASSERT_NE(dialog, nullptr);
  const FXImage* strip = dialog->getAnimationWidget()->getImage();
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip, dialog->getDefaultAnimation());
  EXPECT_EQ(strip->getWidth(), 448);
  EXPECT_EQ(strip->getHeight(), 32);
  EXPECT_EQ(dialog->getAnimationWidget()->getFrameCount(), 14);
  da().onStepProgress(0, 0, 2, 4);
  EXPECT_EQ(dialog->getAnimationWidget()->getImage(), strip) << "only a step's start brings one";
  da().onStepProgress(0, 0, 0, 4);
  EXPECT_EQ(listener.animations, 2);
  da().onStepProgress(0, 0, 4, 4);
  da().onStepProgress(0, 0, 4, 4);
  EXPECT_EQ(da().busyWindow(), nullptr) << "the dialog and its picture are gone with the busy state";
  da().removeProgressListener(&listener);
}

// The ids of a window's buttons and their texts, in order.
std::vector<std::pair<uint32_t, std::u16string>> buttonsOf(FXWindow* window) {
  std::vector<std::pair<uint32_t, std::u16string>> found;
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
    if (auto* button = dynamic_cast<FXButton*>(child))
      found.emplace_back(button->getSelector(), datest::text(button->getText()));
    auto below = buttonsOf(child);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

TEST_F(DaAppTest, TheLockDialogsButtonsFollowItsOptions) {
  struct Case {
    uint32_t options;
    std::vector<std::pair<uint32_t, int>> buttons;  // id, catalogue text
  };
  const Case cases[] = {
      {0x10320000, {{71, 1311}, {70, 1305}}},
      {0x18320000, {{71, 1311}, {72, 1306}, {70, 1305}}},
      {0x30320000, {{71, 1311}, {73, 1308}, {70, 1305}}},
      {0x50320000, {{71, 1311}, {73, 1307}, {70, 1305}}},
      {0x70320000, {{71, 1311}, {73, 1309}, {70, 1305}}},
      {0x90320000, {{71, 1311}, {73, 1310}, {70, 1305}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    FXVDaLockDialog dialog(da().getRootWindow(), c.options);
    std::vector<std::pair<uint32_t, std::u16string>> expected;
    for (const auto& [id, slot] : c.buttons) expected.emplace_back(id, datest::catalogueText(slot));
    EXPECT_EQ(buttonsOf(&dialog), expected);
    dialog.create();
    EXPECT_LE(dialog.getDefaultWidth(), FXVDaLockDialog::MaxWidth);
  }
}

// Its forward command goes to its target with its own message id.
TEST_F(DaAppTest, TheLockDialogForwardsItsTextCommand) {
  FXVDaLockDialog dialog(da().getRootWindow(), 0x10320000);
  EXPECT_EQ(dialog.handle(nullptr, fxsel(MsgCommand, FXVDaLockDialog::IdForward), nullptr), 0);
  struct Counter : FXObject {
    int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
      seen = selector;
      return 5;
    }
    uint32_t seen = 0;
  } counter;
  dialog.setTarget(&counter);
  dialog.setSelector(6);
  EXPECT_EQ(dialog.handle(nullptr, fxsel(MsgCommand, FXVDaLockDialog::IdForward), nullptr), 5);
  EXPECT_EQ(counter.seen, fxsel(MsgCommand, 6));
}

class LockDialogPicture : public datest::DaTest {
 protected:
  const grtest::HeadlessMode& screenMode() const override { return grtest::kHeadless32; }
};

TEST_F(LockDialogPicture, WithTheForcingChoice) {
  FXVDaLockDialog dialog(da().getRootWindow(), 0x18320000);
  dialog.create();
  dialog.place(4);
  dialog.show();
  da().forceRefresh();
  da().runWhileEventsFor(nullptr);
  const int32_t width = dialog.getWidth();
  const int32_t height = dialog.getHeight();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(grtest::kHeadless32), width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels +
                    (size_t(dialog.getY() + row) * shown->image.width + size_t(dialog.getX())) * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * size_t(width) * pixel);
  EXPECT_TRUE(grtest::MatchesGolden(crop.image, "lock_dialog_force", "diskadmin/tests/golden"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
