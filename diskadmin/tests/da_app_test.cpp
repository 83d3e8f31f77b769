// The application on the GUI thread over the scripted engine: the texts of errors and drive
// letters, the pending dialog's life, progress outside a commit and the lock dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diskadmin/lock_dialog.h"
#include "diskadmin/tests/da_fixture.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/controls/button.h"
#include "toolkit/windows/root_window.h"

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

TEST_F(DaAppTest, TheEngineStartFlagThatSkipsTheDiskCheck) {
  EXPECT_FALSE(da().hasNoUsableDisk());
  EXPECT_EQ(da().engineStartFlags() & 0x200u, 0x200u);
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
