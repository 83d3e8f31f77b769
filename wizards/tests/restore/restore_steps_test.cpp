// The restore wizard's engine steps over the scripted engine: the fit tests that try the primary
// flag and the FAT and raw kinds and put back what they only tried, the page steps' refusals with
// their boxes and the kept groups they journal, and the drive-letter box on the memory screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "appframe/tests/app_fixture.h"
#include "disk/da_ids.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_arg.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/restore/restore_letter_box.h"
#include "wizards/restore/whole_disk_layout.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::text;
using Sent = DaProcessor::testing::ScriptedEngine::SentCommand;

class StepsTest : public datest::DaTest {
 protected:
  void SetUp() override {
    DaTest::SetUp();
    // The primary flag and the file-system kind are the engine's settings of the pending copy.
    for (int id : {da_cmd::kWantPrimary, da_cmd::kFsType})
      engine.command_effects[id] = [this, id](intptr_t value) { engine.queries[id] = value; };
    engine.query_functions[da_qry::kPlaced] = [this] {
      return intptr_t(fits(engine.queries[da_qry::kIsPrimary], engine.queries[da_qry::kFsType]));
    };
    wizard = std::make_unique<FXVRestoreImageWizard>(da().getRootWindow(), 0u);
  }
  void TearDown() override {
    wizard.reset();
    DaTest::TearDown();
  }
  std::vector<Sent> sent() { return engine.Commands(); }
  std::vector<datest::AskedBox> boxesSince(size_t before) {
    std::vector<datest::AskedBox> boxes = askedBoxes();
    boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(before));
    return boxes;
  }
  // A kept group as the steps journal it.
  static std::vector<Sent> keptGroup(std::vector<Sent> steps) {
    std::vector<Sent> group = {{da_cmd::kJournalOff, 0},
                               {da_cmd::kStepMark, restorelayout::restoreJournalMark()}};
    group.insert(group.end(), steps.begin(), steps.end());
    group.push_back({da_cmd::kJournalOff, 1});
    return group;
  }

  std::function<bool(intptr_t primary, intptr_t kind)> fits = [](intptr_t, intptr_t) {
    return false;
  };
  std::unique_ptr<FXVRestoreImageWizard> wizard;
};

// Each fit test answers whether some form fits; a form it only tried is put back, a kept one
// stays.
TEST_F(StepsTest, FitTestsTryFlagAndKindsAndKeepOnlyWhatTheyAreAskedToKeep) {
  struct Case {
    const char* what;
    std::function<bool(intptr_t, intptr_t)> fits;
    bool keep;
    bool answer;
    intptr_t primaryAfter;
    intptr_t kindAfter;
  };
  // The source is a logical ext2 partition (kind 4).
  const auto asIs = [](intptr_t, intptr_t) { return true; };
  const auto primaryOnly = [](intptr_t primary, intptr_t) { return primary == 1; };
  const auto fatOnly = [](intptr_t, intptr_t kind) { return kind == 8; };
  const auto fatPrimary = [](intptr_t primary, intptr_t kind) { return kind == 8 && primary == 1; };
  const auto rawOnly = [](intptr_t, intptr_t kind) { return kind == 0; };
  const auto never = [](intptr_t, intptr_t) { return false; };
  const Case cases[] = {
      {"fits as it is", asIs, false, true, 0, 4},
      {"fits as a primary, tried", primaryOnly, false, true, 0, 4},
      {"fits as a primary, kept", primaryOnly, true, true, 1, 4},
      {"fits as FAT, tried", fatOnly, false, true, 0, 4},
      {"fits as FAT, kept", fatOnly, true, true, 0, 8},
      {"fits as a FAT primary, kept", fatPrimary, true, true, 1, 8},
      {"fits raw only, tried", rawOnly, false, true, 0, 4},
      {"fits raw only, kept", rawOnly, true, true, 0, 0},
      {"fits nowhere", never, true, false, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fits = c.fits;
    engine.queries[da_qry::kIsPrimary] = 0;
    engine.queries[da_qry::kFsType] = 4;
    EXPECT_EQ(wizard->tryFileSystemKinds(c.keep, 4), c.answer);
    EXPECT_EQ(engine.queries[da_qry::kIsPrimary], c.primaryAfter);
    EXPECT_EQ(engine.queries[da_qry::kFsType], c.kindAfter);
  }
}

// A source without a file system is tried raw only: the FAT kind is never offered for it.
TEST_F(StepsTest, ARawSourceIsNeverTriedAsFat) {
  fits = [](intptr_t, intptr_t kind) { return kind == 8; };
  engine.queries[da_qry::kFsType] = 0;
  EXPECT_FALSE(wizard->tryFileSystemKinds(false, 0));
  for (const Sent& command : sent()) {
    if (command.first == da_cmd::kFsType) {
      EXPECT_EQ(command.second, 0);
    }
  }
}

// Placing on a free region names its disk, start and the primary flag; on a partition, the
// partition itself.
TEST_F(StepsTest, PlacementNamesThePartitionOrTheFreeRegion) {
  fits = [](intptr_t, intptr_t) { return true; };
  engine.queries[da_qry::kDiskHandle] = 0x300;
  engine.queries[da_qry::kStart] = 4096;
  engine.queries[da_qry::kPartitionHandle] = 0x310;
  struct Case {
    intptr_t allocated;
    std::vector<Sent> expected;
  };
  const Case cases[] = {
      {1, {{da_cmd::kSelectPartition, 0x77}, {da_cmd::kReplacePartition, 0x310}}},
      {0,
       {{da_cmd::kSelectPartition, 0x77},
        {da_cmd::kTargetDisk, 0x300},
        {da_cmd::kRequestedStart, 4096},
        {da_cmd::kWantPrimary, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allocated);
    engine.queries[da_qry::kIsPartition] = c.allocated;
    engine.ClearCommands();
    EXPECT_TRUE(wizard->tryTargetPlacement(0x77, false, 4));
    EXPECT_EQ(sent(), c.expected);
  }
}

// The page steps refuse what the engine cannot place, with their boxes, and journal nothing.
TEST_F(StepsTest, PageStepsRefuseWithTheirBoxes) {
  wizard->restoreItems.push_front(RestoreItemInfo{});
  wizard->chosenFsKind = 9;
  struct Case {
    const char* what;
    int32_t kindChoice;
    std::function<bool(FXVRestoreImageWizard&)> step;
    std::u16string box;
  };
  const Case cases[] = {
      {"primary refused", 0, &FXVRestoreImageWizard::applyPartitionKind,
       text(diskadmin::pattern(834, {diskadmin::catalogue(1770)}))},
      {"active primary refused", 2, &FXVRestoreImageWizard::applyPartitionKind,
       text(diskadmin::pattern(834, {diskadmin::catalogue(1770)}))},
      {"logical refused", 1, &FXVRestoreImageWizard::applyPartitionKind,
       text(diskadmin::pattern(834, {diskadmin::catalogue(1769)}))},
      {"file system refused", 0, &FXVRestoreImageWizard::applyFileSystemChoice,
       text(diskadmin::pattern(800, {fileSystemName(9)}))},
      {"size refused", 0, &FXVRestoreImageWizard::applyResize, text(diskadmin::catalogue(837))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wizard->partitionKindChoice = c.kindChoice;
    engine.ClearCommands();
    const size_t before = askedBoxes().size();
    EXPECT_FALSE(c.step(*wizard));
    const std::vector<datest::AskedBox> boxes = boxesSince(before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    for (const Sent& command : sent()) EXPECT_NE(command.first, da_cmd::kStepMark);
  }
  EXPECT_FALSE(text(diskadmin::catalogue(834)).empty());
}

// Accepted page steps end the trial and journal their choice as one kept group.
TEST_F(StepsTest, AcceptedPageStepsJournalOneKeptGroup) {
  fits = [](intptr_t, intptr_t) { return true; };
  engine.queries[da_qry::kPendingStart] = 63;
  engine.queries[da_qry::kPendingSize] = 1000;
  wizard->restoreItems.push_front(RestoreItemInfo{});
  RestoreItemInfo& record = wizard->restoreItems.front();
  struct Case {
    const char* what;
    std::function<bool(FXVRestoreImageWizard&)> step;
    std::vector<Sent> expected;
  };
  wizard->partitionKindChoice = 2;
  wizard->chosenFsKind = 8;
  wizard->letterMode = 1;
  wizard->letter = 'E';
  const Case cases[] = {
      {"active primary", &FXVRestoreImageWizard::applyPartitionKind,
       [] {
         std::vector<Sent> all = {{da_cmd::kWantPrimary, 1}, {da_cmd::kFinishPending, 0}};
         for (const Sent& s : keptGroup({{da_cmd::kWantPrimary, 1}, {da_cmd::kSetActive, 0}}))
           all.push_back(s);
         return all;
       }()},
      {"file system", &FXVRestoreImageWizard::applyFileSystemChoice,
       [] {
         std::vector<Sent> all = {{da_cmd::kFsType, 8},
                                  {da_cmd::kBlockSectorsWanted, 0},
                                  {da_cmd::kFinishPending, 0}};
         for (const Sent& s : keptGroup({{da_cmd::kFsType, 8}, {da_cmd::kBlockSectorsWanted, 0}}))
           all.push_back(s);
         return all;
       }()},
      {"size", &FXVRestoreImageWizard::applyResize,
       [] {
         std::vector<Sent> all = {{da_cmd::kFinishPending, 0}};
         for (const Sent& s : keptGroup({{da_cmd::kReplayRecorded, 0}})) all.push_back(s);
         return all;
       }()},
      {"letter", &FXVRestoreImageWizard::applyLetterChoice,
       [] {
         std::vector<Sent> all = {{da_cmd::kFinishPending, 0}};
         for (const Sent& s : keptGroup({{da_cmd::kSetDriveLetter, 'E'}})) all.push_back(s);
         return all;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.ClearCommands();
    EXPECT_TRUE(c.step(*wizard));
    EXPECT_EQ(sent(), c.expected);
  }
  EXPECT_EQ(record.primary, 1);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(record.fsKind, 8);
  EXPECT_EQ(record.letter, 'E');
  EXPECT_EQ(record.letterMode, 1);
}

// A partition kind fixed by the engine is not sent again, and the record says so.
TEST_F(StepsTest, AFixedPrimaryFlagIsLeftToTheEngine) {
  engine.queries[da_qry::kOneKindOnly] = 1;
  wizard->restoreItems.push_front(RestoreItemInfo{});
  wizard->partitionKindChoice = 0;
  EXPECT_TRUE(wizard->applyPartitionKind());
  EXPECT_EQ(wizard->restoreItems.front().primaryFixed, 1);
  for (const Sent& command : sent()) EXPECT_NE(command.first, da_cmd::kWantPrimary);
}

// Back takes the last group out with the computer kept, and ends the edit when asked.
TEST_F(StepsTest, UndoLastStepKeepsTheComputer) {
  for (bool endEdit : {false, true}) {
    engine.ClearCommands();
    wizard->undoLastStep(endEdit);
    std::vector<Sent> expected = {{da_cmd::kPushValue, da_cmd::kSelectComputer},
                                  {da_cmd::kRecord, 0},
                                  {DaProcessor::testing::kUndoToMark, 0},
                                  {da_cmd::kPopValue, da_cmd::kSelectComputer}};
    if (endEdit) expected.push_back({da_cmd::kEndEdit, 0});
    std::vector<Sent> got = sent();
    EXPECT_EQ(got, expected) << endEdit;
  }
}

// A probe of the source's file system that finds the archive gone sends the user back to the
// archive and keeps the page; any other probe failure restores the partition as it is.
TEST_F(StepsTest, AProbeFailureEitherSendsBackOrFallsBackToAnExactCopy) {
  engine.queries[da_qry::kIsPartition] = 1;
  engine.queries[da_qry::kPartitionHandle] = 0x77;
  engine.queries[da_qry::kIsPrimary] = 1;
  engine.queries[da_qry::kFsType] = 9;
  engine.command_answers[da_cmd::kLockVolume] = 1;
  const FXVDaHolder source(nullptr);
  ASSERT_EQ(source.getKind(), FXVDaBrowserItem::KindPrimary);
  wizard->getSourceBrowser()->pushItem(source.clone(), true);
  struct Case {
    intptr_t problem;
    bool answer;
    int32_t exactCopyAfter;
  };
  const Case cases[] = {{FXVRestoreImageWizard::ArchiveGoneProblem, false, 0}, {12, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    wizard->restoreItems.clear();
    wizard->exactCopy = 0;
    engine.queries[da_qry::kLastError] = FXVRestoreImageWizard::ProbeFailedError;
    engine.queries[da_qry::kProbeCode] = c.problem;
    engine.ClearCommands();
    EXPECT_EQ(wizard->prepareTargets(), c.answer);
    EXPECT_EQ(wizard->exactCopy, c.exactCopyAfter);
    const std::vector<Sent> commands = sent();
    const bool marked = std::find(commands.begin(), commands.end(),
                                  Sent{da_cmd::kJournalOff, 0}) != commands.end();
    EXPECT_EQ(marked, c.answer) << "targets are marked only when the wizard goes on";
    EXPECT_NE(std::find(commands.begin(), commands.end(), Sent{da_cmd::kProbeFileSystem, 0}),
              commands.end());
  }
}

// The letter box lists what the engine offers plus the operation's own letter, keeps the
// wizard's letter when it is offered and otherwise writes the first offered one back.
TEST_F(StepsTest, LetterBoxListsTheOfferedLettersOnTheScreen) {
  struct Case {
    const char* what;
    intptr_t freeMask;
    intptr_t ownLetter;
    uint8_t stored;
    std::vector<std::u16string> listed;
    int32_t current;
    uint8_t letterAfter;
  };
  const intptr_t cde = 0x7;  // C, D, E
  const Case cases[] = {
      {"no free letter", 0, 0, 'G', {}, -1, 'G'},
      {"stored letter offered", cde, 0, 'D', {u"C:", u"D:", u"E:"}, 1, 'D'},
      {"stored letter not offered", cde, 0, 'K', {u"C:", u"D:", u"E:"}, 0, 'C'},
      {"own letter added", cde, 'Z', 'Z', {u"C:", u"D:", u"E:", u"Z:"}, 3, 'Z'},
      {"own letter outside C to Z", 0, 'A', 'C', {}, -1, 'C'},
      {"own letter only", 0, 'H', 'C', {u"H:"}, 0, 'H'},
  };
  apptest::DialogWindow shell(&da(), da().getRootWindow());
  shell.create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.queries[da_qry::kFreeLetterMask] = c.freeMask;
    engine.queries[da_qry::kDriveLetter] = c.ownLetter;
    uint8_t letter = c.stored;
    FXVRestoreLetterBox box(&letter);
    auto* combo = static_cast<FXComboBox*>(box.createControl(&shell, nullptr, 0));
    ASSERT_NE(combo, nullptr);
    combo->create();
    box.refreshControl();
    std::vector<std::u16string> listed;
    for (int32_t i = 0; i < combo->getNumItems(); ++i) listed.push_back(text(combo->getItemText(i)));
    EXPECT_EQ(listed, c.listed);
    if (c.current >= 0) {
      EXPECT_EQ(combo->getCurrentItem(), c.current);
    }
    EXPECT_EQ(letter, c.letterAfter);
  }
}

// Storing answers whether the user picked another letter; only then the letter changes.
TEST_F(StepsTest, LetterBoxStoresOnlyAChange) {
  engine.queries[da_qry::kFreeLetterMask] = 0x7;
  apptest::DialogWindow shell(&da(), da().getRootWindow());
  shell.create();
  uint8_t letter = 'D';
  FXVRestoreLetterBox box(&letter);
  auto* combo = static_cast<FXComboBox*>(box.createControl(&shell, nullptr, 0));
  combo->create();
  box.refreshControl();
  ASSERT_EQ(box.selectedIndex, 1);
  EXPECT_FALSE(box.storeData(&box.selectedIndex));
  EXPECT_EQ(box.readValue(box.valuePointer), 0);
  EXPECT_EQ(letter, 'D');
  combo->setCurrentItem(2);
  EXPECT_TRUE(box.storeData(&box.selectedIndex));
  EXPECT_EQ(letter, 'E');
  EXPECT_EQ(box.selectedIndex, 2);
  EXPECT_FALSE(box.storeData(&box.selectedIndex));
  delete combo;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
