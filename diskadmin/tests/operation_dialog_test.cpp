// The operation dialog over the scripted engine: its first button follows the watched queries,
// the fields' notices are collected into one update per turn, the help option and button come
// with the application's help, a cancelled run drops the pending operation; and the warning
// before a Linux partition is changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "appframe/widget_creators.h"
#include "disk/da_ids.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_label_field.h"
#include "diskadmin/da_linux_warning.h"
#include "diskadmin/da_operation_dialog.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/operation_fixture.h"
#include "operations/fs_texts.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"

namespace VELMORA_TEST_FILE {
namespace {

using Commands = std::vector<std::pair<int, intptr_t>>;

// The dialog that records the masks its update chore hands on.
class RecordingDialog : public FXVDaOperationDialog {
 public:
  using FXVDaOperationDialog::FXVDaOperationDialog;
  void onUpdateChore(uint32_t mask) override { chores.push_back(mask); }
  std::vector<uint32_t> chores;
};

// Runs an action when its chore comes up inside a loop.
class ChoreAction : public FXObject {
 public:
  explicit ChoreAction(std::function<void()> action) : action(std::move(action)) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) == MsgChore) action();
    return 1;
  }
  std::function<void()> action;
};

bool anyHelp(const FXVHelpRequest&) { return true; }

class DialogTest : public datest::OperationTest {
 protected:
  RecordingDialog* makeDialog(uint32_t options = 0) {
    auto* dialog = new RecordingDialog(da().getRootWindow(), FXUnicodeString::fromUtf16(u"Op"),
                                       FXUnicodeString(), nullptr, nullptr, options);
    dialogs.emplace_back(dialog);
    return dialog;
  }
  void runChores() { da().runWhileEventsFor(nullptr); }
  std::vector<std::unique_ptr<RecordingDialog>> dialogs;
  void TearDown() override {
    dialogs.clear();
    OperationTest::TearDown();
  }
};

TEST_F(DialogTest, FirstButtonWaitsForAWatchedQueryToMove) {
  setPending(9, 0);
  RecordingDialog* dialog = makeDialog();
  dialog->build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  dialog->create();
  dialog->watch(da_qry::kFsType);
  dialog->watch(da_qry::kDriveLetter);
  dialog->updateFromTarget(0x400);
  EXPECT_FALSE(dialog->getAcceptButton()->isEnabled());
  engine.queries[da_qry::kDriveLetter] = 'F';
  dialog->updateFromTarget(0x400);
  EXPECT_TRUE(dialog->getAcceptButton()->isEnabled());
  engine.queries[da_qry::kDriveLetter] = 0;
  dialog->updateFromTarget(0x400);
  EXPECT_FALSE(dialog->getAcceptButton()->isEnabled()) << "moved back";
  dialog->watch(da_qry::kFsType);
  EXPECT_FALSE(dialog->hasChanged());
  engine.queries[da_qry::kFsType] = 8;
  EXPECT_TRUE(dialog->hasChanged());

  RecordingDialog* always = makeDialog(FXVDaOperationDialog::AlwaysAccept);
  always->build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  always->create();
  always->watch(da_qry::kDriveLetter);
  always->updateFromTarget(0x400);
  EXPECT_TRUE(always->getAcceptButton()->isEnabled());
  EXPECT_EQ(datest::text(always->getAcceptButton()->getHelpText()), datest::catalogueText(1790));
  EXPECT_EQ(datest::text(always->getCancelButton()->getHelpText()), datest::catalogueText(1788));
}

TEST_F(DialogTest, UpdatesOfOneTurnReachTheChoreOnce) {
  RecordingDialog* dialog = makeDialog();
  dialog->build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  dialog->create();
  dialog->updateFromTarget(0x1);
  dialog->updateFromTarget(0x400);
  dialog->updateFromTarget(0x10);
  EXPECT_TRUE(dialog->isUpdatePending());
  EXPECT_EQ(dialog->getPendingUpdateMask(), 0x411u);
  runChores();
  EXPECT_EQ(dialog->chores, std::vector<uint32_t>{0x411});
  EXPECT_FALSE(dialog->isUpdatePending());
  dialog->updateFromTarget(0x400);
  runChores();
  EXPECT_EQ(dialog->chores, (std::vector<uint32_t>{0x411, 0x400})) << "a handed-on bit is not kept";
}

TEST_F(DialogTest, FieldNoticesUpdateUnlessTheComputedResultIsInvalid) {
  setPending(9, 0);
  setFatLabel("DATA");
  RecordingDialog* dialog = makeDialog();
  auto* field = new FXVDaLabelField(dialog->getContentFrame(), dialog, 71, 0);
  dialog->build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  dialog->create();
  const struct {
    intptr_t computed;  // query 160
    intptr_t placed;    // query 223
    bool updates;
  } cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, false}};
  acceptedKinds = {9};
  for (const auto& c : cases) {
    engine.queries[da_qry::kPendingKind] = c.computed;
    engine.query_functions[da_qry::kPlaced] = [&c] { return c.placed; };
    runChores();
    dialog->chores.clear();
    field->getTextField()->handle(nullptr, fxsel(MsgCommand, FXTextField::IdInsertString),
                                  const_cast<char16_t*>(u"X"));
    EXPECT_EQ(dialog->isUpdatePending(), c.updates);
    runChores();
    EXPECT_EQ(dialog->chores, c.updates ? std::vector<uint32_t>{0x400} : std::vector<uint32_t>{});
  }
}

TEST_F(DialogTest, HelpOptionAndButtonOnlyWithTheApplicationsHelp) {
  const uint32_t buttons = OperationAcceptButton | OperationCancelButton | OperationHelpButton;
  RecordingDialog* without = makeDialog(0x10);
  without->build(buttons, OperationAcceptButton);
  EXPECT_EQ(without->getOptions() & FXVDaOperationDialog::HasHelp, 0u);
  EXPECT_EQ(without->getHelpButton(), nullptr);
  da().setHelp(FXUnicodeString::fromUtf16(u"disks"), anyHelp);
  RecordingDialog* with = makeDialog(0x10);
  with->build(buttons, OperationAcceptButton);
  EXPECT_NE(with->getOptions() & FXVDaOperationDialog::HasHelp, 0u);
  EXPECT_NE(with->getHelpButton(), nullptr);
  EXPECT_NE(with->getOptions() & 0x10, 0u);
  EXPECT_NE(with->getFlags() & FXWindow::FlagUpdateOnDemand, 0u);
  da().setHelp(FXUnicodeString(), nullptr);
}

TEST_F(DialogTest, ACancelledRunDropsThePendingOperation) {
  const struct {
    uint32_t button;
    int32_t result;
    bool dropped;
  } cases[] = {{FXDialogBox::IdCancel, 0, true}, {FXDialogBox::IdAccept, 1, false}};
  for (const auto& c : cases) {
    RecordingDialog* dialog = makeDialog(FXVDaOperationDialog::AlwaysAccept);
    dialog->build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
    ChoreAction press([dialog, &c] { dialog->handle(dialog, fxsel(MsgCommand, c.button), nullptr); });
    da().addChore(&press, 1);
    engine.ClearCommands();
    EXPECT_EQ(dialog->execute(4), c.result);
    const Commands sent = sentCommands();
    const bool dropped =
        std::find(sent.begin(), sent.end(), std::make_pair(int(da_cmd::kFinishPending), intptr_t(0))) !=
        sent.end();
    EXPECT_EQ(dropped, c.dropped);
  }
}

// A partition item of the kind, as the browser loaded it.
FXVDaHolder loadedPartition(int32_t kind) {
  FXVDaHolder holder(nullptr);
  holder.kind = FXVDaBrowserItem::KindPrimary;
  holder.partition = 0x51;
  holder.fsKind = kind;
  holder.flags |= FXVDaBrowserItem::FlagLoaded;
  return holder;
}

TEST_F(DialogTest, LinuxWarningAsksOnceBeforeALinuxPartitionChanges) {
  const struct {
    const char* name;
    int32_t kind;
    intptr_t keepsFileSystem;  // query 73
    uint32_t answer;
    bool asked;
    bool goesOn;
  } cases[] = {
      {"ext2, OK", 4, 0, 0x1, true, true},
      {"ext3, OK and don't ask again", 3, 0, 0x1 | MessageBoxTicked, true, true},
      {"ReiserFS, Cancel", 1, 0, 0x2, true, false},
      {"XFS, box closed", 5, 0, 0x2, true, false},
      {"JFS, the engine keeps the file system", 2, 1, 0x2, false, true},
      {"FAT32", 9, 0, 0x2, false, true},
      {"NTFS", 6, 0, 0x2, false, true},
      {"swap", 10, 0, 0x2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = askedBoxes().size();
    answerBox = [&c](const datest::AskedBox&) { return c.answer; };
    engine.queries[da_qry::kReplacesFileSystem] = c.keepsFileSystem;
    engine.ClearCommands();
    const FXVDaHolder item = loadedPartition(c.kind);
    EXPECT_EQ(confirmLinuxPartitionOperation(da().getRootWindow(), &item), c.goesOn);
    EXPECT_EQ(sentCommands().front(), std::make_pair(int(da_cmd::kSelectPartitionByHandle), intptr_t(0x51)));
    const std::vector<datest::AskedBox> boxes = askedBoxes();
    ASSERT_EQ(boxes.size() - before, c.asked ? 1u : 0u);
    if (!c.asked) continue;
    const datest::AskedBox& box = boxes.back();
    EXPECT_EQ(box.kind, 12u);
    EXPECT_EQ(box.buttons, 0x10000003u);
    EXPECT_EQ(box.key, u"LinuxWarning");
    EXPECT_EQ(box.text,
              datest::text(diskadmin::pattern(1303, {DaProcessor::FsKindName(c.kind, 0)})));
  }
}

TEST_F(DialogTest, LinuxWarningSwitchedOffIsNotShown) {
  da().getRegistry()->writeIntEntry(FXUnicodeString::fromUtf16(u"DontShow"),
                                    FXUnicodeString::fromUtf16(u"LinuxWarning"), 1);
  const auto testMaker = fxvWidgetCreators().messageBox;
  // The program's own box: a box that were shown would wait here for the closer.
  fxvWidgetCreators().messageBox = [](const FXVMessageBoxParams& params) {
    FXVMessageBoxParams request = params;
    return uint32_t(runMessageBox(&request));
  };
  bool boxShown = false;
  ChoreAction closer([this, &boxShown] {
    boxShown = true;
    da().stopModalCode(2);
  });
  const FXChore guard = da().addChore(&closer, 1);
  const FXVDaHolder item = loadedPartition(4);
  const bool goesOn = confirmLinuxPartitionOperation(da().getRootWindow(), &item);
  fxvWidgetCreators().messageBox = testMaker;
  if (!boxShown) da().removeChore(guard);
  EXPECT_TRUE(goesOn);
  EXPECT_FALSE(boxShown);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
