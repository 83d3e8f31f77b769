// The restore wizard's page flow on the headless screen over the real engine, driven through Next,
// Back and Cancel: an archive with one backup point goes from the archive page through the mount
// page to the source page; several points, or several safehold entries, send the user to the
// page that chooses one first; a safehold without an entry keeps the archive page with its box;
// "one more" on the last page returns to the source page with the same browsers; a nested wizard
// starts on the archive page and ends after the last choice; Cancel after any recorded step
// leaves nothing queued. The target steps run on their worker threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "toolkit/windows/top_window.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/wizard/select_page_fixture.h"
#include "diskadmin/wizard/da_select_page.h"
#include "widgets/elements/icon_group.h"
#include "graphics/testing/headless_screen.h"
#include "testing/temp_dir.h"
#include "toolkit/layout/packer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "diskadmin/da_items.h"
#include "operations/user_operation.h"
#include "wizards/restore/check_disk_op.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/tests/restore/restore_fixture.h"
#include "disk/da_journal.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/tests/restoreflow/restore_flow_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using restoreflow::activeJournal;
using restoreflow::JournalEntries;
using restoreflow::RestoreFlowTest;
using restoreflow::SafeholdFlowTest;
using Wizard = FXVRestoreImageWizard;

// The flow table where it depends on nothing chosen: the pages that follow, nested or alone.
TEST_F(RestoreFlowTest, TheFlowTableAloneAndNested) {
  struct Case {
    uint32_t flags;
    int32_t from;
    int32_t done;
    int32_t reached;
  };
  constexpr uint32_t kNested = FXVSubwizardDialog::SubwizardNested;
  const Case cases[] = {
      {0, Wizard::BeforeFirst, 1, Wizard::PageWelcome},
      {0, Wizard::PageWelcome, 1, Wizard::PageArchive},
      {0, Wizard::PageBackupPoint, 1, Wizard::PageMount},
      {0, Wizard::PageSafeholdEntry, 1, Wizard::PageMount},
      {0, Wizard::PageArchive, 1, Wizard::PageMount},
      {0, Wizard::PagePassword, 1, Wizard::PageMount},
      {0, Wizard::PageMount, 1, Wizard::PageSource},
      {0, Wizard::PageOverwrite, 1, Wizard::PageMore},
      {0, Wizard::PageLetter, 1, Wizard::PageMore},
      {0, Wizard::PageCheck, 1, Wizard::PageMore},
      {0, Wizard::PageMore, 0, Wizard::PageNextSource},
      {0, Wizard::PageMore, 1, Wizard::PageSummary},
      {0, Wizard::PageSummary, 1, Wizard::AfterLast},
      // Nested: no welcome and no summary; the last choice ends it.
      {kNested, Wizard::BeforeFirst, 1, Wizard::PageArchive},
      {kNested, Wizard::PageMore, 0, Wizard::PageNextSource},
      {kNested, Wizard::PageMore, 1, Wizard::AfterLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " from " << c.from);
    Wizard& restoring = openWizard(c.flags);
    restoring.doneAnswer = c.done;
    EXPECT_EQ(restoring.nextPageId(c.from), c.reached);
    const bool nested = c.flags != 0;
    EXPECT_EQ(declares(Wizard::PageWelcome), !nested);
    EXPECT_EQ(declares(Wizard::PageSummary), !nested);
    closeWizard();
  }
}

// Inside an outer wizard's page: the restore starts on the archive page and, with nothing more
// to restore, hands the outer wizard its next page after the last choice.
TEST_F(RestoreFlowTest, ANestedWizardRunsFromTheArchivePageToTheLastChoice) {
  Wizard& nested = openWizard(FXVSubwizardDialog::SubwizardNested);
  FXVWizardDialog& outer = *outerWizard();
  auto textPage = [](int32_t id) {
    FXVWizardItemInfo page;
    page.id = id;
    page.items = new FXVWizardVerticalItem(nullptr, nullptr, FXUnicodeString());
    return page;
  };
  outer.appendPage(textPage(1));
  FXVWizardItemInfo inner;
  inner.id = 2;
  inner.kind = FXVWizardItemInfo::KindNested;
  inner.nestedWizard = &nested;
  outer.appendPage(inner);
  outer.appendPage(textPage(3));
  outer.create();
  outer.showPlaced(FXTopWindow::PlaceAsIs);
  turn();
  ASSERT_EQ(outer.getCurrentPageId(), 1);
  const auto outerNext = [&] {
    turn();
    outer.handle(&outer, fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
    turn();
  };
  outerNext();
  ASSERT_EQ(outer.getCurrentPageId(), 2);
  ASSERT_EQ(page(), Wizard::PageArchive);
  chooseFile(u'F', u"disk.img");
  outerNext();
  ASSERT_EQ(page(), Wizard::PageMount);
  outerNext();
  ASSERT_EQ(page(), Wizard::PageSource);
  tickSource(*archiveDiskItem());
  outerNext();
  ASSERT_EQ(page(), Wizard::PageTargetDisk);
  selectTarget(*localDiskItem(1));
  outerNext();
  ASSERT_EQ(page(), Wizard::PageOverwrite);
  chooseRadio(0);
  outerNext();
  ASSERT_EQ(page(), Wizard::PageMore);
  EXPECT_EQ(nested.doneAnswer, 1);
  outerNext();
  EXPECT_EQ(page(), Wizard::AfterLast) << "no summary page when nested";
  EXPECT_EQ(outer.getCurrentPageId(), 3);
  EXPECT_FALSE(activeJournal().empty()) << "the restore stays queued for the outer wizard";
  // The outer wizard's cancel is not the restore's: the test takes the queue out itself.
  nested.handle(&nested, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
  EXPECT_TRUE(activeJournal().empty());
}

// The letter page and the check page are declared, but no page leads to them, whatever the
// answers.
TEST_F(RestoreFlowTest, TheLetterAndCheckPagesAreDeclaredButNeverReached) {
  Wizard& restoring = openWizard();
  EXPECT_TRUE(declares(Wizard::PageLetter));
  EXPECT_TRUE(declares(Wizard::PageCheck));
  for (int32_t done : {0, 1}) {
    restoring.doneAnswer = done;
    for (int32_t from = Wizard::BeforeFirst; from <= Wizard::PageSummary; ++from) {
      const int32_t reached = restoring.nextPageId(from);
      EXPECT_NE(reached, Wizard::PageLetter) << "from " << from;
      EXPECT_NE(reached, Wizard::PageCheck) << "from " << from;
    }
  }
}

// One backup point: archive, mount, source; Back retraces them and closes the archive.
TEST_F(RestoreFlowTest, OneBackupPointGoesFromTheArchiveThroughTheMountPageToTheSource) {
  walkToSource();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(wizard().chosenDiskFilters.empty());
  EXPECT_NE(wizard().getArchiveComputer(), 0);
  back();
  EXPECT_EQ(page(), Wizard::PageMount);
  back();
  EXPECT_EQ(page(), Wizard::PageArchive);
  EXPECT_EQ(wizard().getSession(), nullptr) << "back on the archive page the archive is closed";
}

// Several backup points: leaving the archive page goes to the backup point page first, which
// leads to the mount page; Back from there forgets the chosen point.
TEST_F(RestoreFlowTest, SeveralBackupPointsAreChosenOnTheBackupPointPageFirst) {
  vtest::TempDir points;
  ASSERT_EQ(restoreflow::writePointVolumes(points.path(), u"points.img", 3), "");
  filestest::FolderDrive pointsDrive(u'G', points.path());
  openWizard();
  next();
  ASSERT_EQ(page(), Wizard::PageArchive);
  chooseFile(u'G', u"points.img");
  next();
  ASSERT_EQ(page(), Wizard::PageBackupPoint);
  EXPECT_EQ(wizard().countArchiveDisks(), 3);
  next();
  ASSERT_EQ(page(), Wizard::PageMount);
  ASSERT_EQ(wizard().chosenDiskFilters.size(), 1u);
  EXPECT_EQ(wizard().chosenDiskFilters.back(), wizard().getDiskFilter());
  back();
  EXPECT_EQ(page(), Wizard::PageBackupPoint);
  EXPECT_TRUE(wizard().chosenDiskFilters.empty());
  EXPECT_EQ(wizard().getDiskFilter(), FXVArchiveWizard::kNoDiskFilter);
  back();
  EXPECT_EQ(page(), Wizard::PageArchive);
  closeWizard();
}

// The safehold: without an entry the archive page stays with text 732; one entry goes to the
// mount page; several go to the entry page first.
TEST_F(SafeholdFlowTest, TheSafeholdsEntriesDecideThePageAfterTheArchivePage) {
  struct Case {
    int archives;
    int32_t reached;
    size_t boxes;
  };
  const Case cases[] = {
      {0, Wizard::PageArchive, 1},
      {1, Wizard::PageMount, 0},
      {2, Wizard::PageSafeholdEntry, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.archives << " archives");
    startWithArchives(c.archives);
    ASSERT_FALSE(HasFatalFailure());
    openWizard();
    next();
    ASSERT_EQ(page(), Wizard::PageArchive);
    chooseSafehold();
    ASSERT_FALSE(HasFatalFailure());
    const size_t before = askedBoxes().size();
    next();
    EXPECT_EQ(page(), c.reached);
    const std::vector<datest::AskedBox> boxes = askedBoxes();
    ASSERT_EQ(boxes.size() - before, c.boxes);
    if (c.boxes != 0) {
      EXPECT_EQ(boxes.back().kind, 1u);
      EXPECT_EQ(boxes.back().text, datest::catalogueText(732));
    }
    if (c.reached == Wizard::PageSafeholdEntry) {
      // The entry list chose one; on to the mount page and back again.
      EXPECT_NE(wizard().getEntryId(), 0u);
      next();
      EXPECT_EQ(page(), Wizard::PageMount);
      EXPECT_EQ(wizard().chosenEntryIds.size(), 1u);
      back();
      EXPECT_EQ(page(), Wizard::PageSafeholdEntry);
      EXPECT_TRUE(wizard().chosenEntryIds.empty());
    }
    TearDown();
  }
}

// A whole disk onto the first local disk; "one more" goes back to the second source page with
// the same browsers, and the next source is pushed on the source stack.
TEST_F(RestoreFlowTest, OneMoreReturnsToTheSourcePageWithTheSameBrowsers) {
  walkToSource();
  ASSERT_FALSE(HasFatalFailure());
  FXVDaRestoreBrowser* sources = wizard().getSourceBrowser();
  FXVDaRestoreBrowser* targets = wizard().getTargetBrowser();
  std::unique_ptr<FXVBrowserItem> archiveDisk = archiveDiskItem();
  tickSource(*archiveDisk);
  {
    // Ticking the disk ticks its partitions.
    std::unique_ptr<FXVBrowserIterator> children(sources->createIterator(archiveDisk.get(), 1));
    ASSERT_TRUE(children != nullptr && children->isValid());
    int ticked = 0;
    for (; children->isValid(); children->next())
      if (children->current()->getKind() >= FXVDaBrowserItem::KindPrimary)
        ticked += sources->isChecked(children->current()) ? 1 : 0;
    EXPECT_EQ(ticked, 2);
  }
  next();
  ASSERT_EQ(page(), Wizard::PageTargetDisk);
  EXPECT_EQ(wizard().exactCopy, 0) << "an archive file is restored with its file systems handled";
  ASSERT_EQ(sources->stack(true).size(), 1u);
  // Without a current disk the first local disk is made current, whatever its handle.
  const auto* shownDisk = daItemAs<FXVDaDisk>(targets->getCurrentItem());
  ASSERT_NE(shownDisk, nullptr);
  EXPECT_EQ(shownDisk->disk, restore::diskHandle(localDiskItem(1).get()));
  selectTarget(*localDiskItem(1));
  next();
  ASSERT_EQ(page(), Wizard::PageOverwrite);
  EXPECT_FALSE(nextEnabled()) << "the overwrite needs a yes";
  chooseRadio(0);
  EXPECT_TRUE(nextEnabled());
  next();
  ASSERT_EQ(page(), Wizard::PageMore);
  EXPECT_EQ(targets->stack(true).size(), 1u);
  EXPECT_EQ(targets->stack(false).size(), 1u);
  EXPECT_FALSE(activeJournal().empty());
  chooseRadio(0);
  next();
  ASSERT_EQ(page(), Wizard::PageNextSource);
  EXPECT_EQ(wizard().getSourceBrowser(), sources);
  EXPECT_EQ(wizard().getTargetBrowser(), targets);
  auto* shown = dynamic_cast<FXVWizardDaSelectPage*>(wizard().currentPage());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getBrowser(), sources);
  EXPECT_EQ(sources->stack(true).size(), 1u);
  tickSource(*archiveDisk);
  next();
  EXPECT_EQ(page(), Wizard::PageTargetDisk);
  EXPECT_EQ(sources->stack(true).size(), 2u) << "the new source is pushed";
  // Back to the second source page takes it off again.
  back();
  EXPECT_EQ(page(), Wizard::PageNextSource);
  EXPECT_EQ(sources->stack(true).size(), 1u);
}

// The source page shows the archive's partitions under their disk: a click on the disk header's
// box ticks the disk and, through the wizard, its partitions, so Next takes the whole-disk road;
// a second click takes them all out again.
TEST_F(RestoreFlowTest, TheDiskHeadersBoxTicksTheWholeDiskAndNextGoesToTheTargetDisk) {
  walkToSource();
  ASSERT_FALSE(HasFatalFailure());
  auto* shown = dynamic_cast<FXVWizardDaSelectPage*>(wizard().currentPage());
  ASSERT_NE(shown, nullptr);
  const auto lists = datest::windowsOf<FXVDaPartitionList>(shown->getContent());
  ASSERT_EQ(lists.size(), 1u);
  FXVDaPartitionList& list = *lists[0];
  FXVDaRestoreBrowser* sources = wizard().getSourceBrowser();
  const std::unique_ptr<FXVBrowserItem> disk = archiveDiskItem();
  FXVIconGroup* header = nullptr;
  for (FXVIconGroup* group : list.iconGroups())
    if (group->getDescriptor() != nullptr && group->getDescriptor()->equals(disk.get()))
      header = group;
  ASSERT_NE(header, nullptr) << "the partitions are grouped under their disk";
  ASSERT_TRUE(header->hasCheckBox());
  ASSERT_EQ(header->getElements().size(), 2u);
  const FXVRect box = header->getCheckRect();
  FXVPoint middle{box.x + box.w / 2, box.y + box.h / 2};
  header->toWindow(middle);
  // The rows as drawn: their ticks follow the disk's without a notice of their own.
  const auto drawnRows = [&] {
    turn();
    const std::unique_ptr<grtest::OwnedImage> screen = grtest::HeadlessScreenImage();
    std::vector<uint8_t> pixels;
    for (FXVTerminal* row : header->getElements()) {
      FXVPoint corner{0, 0};
      row->toWindow(corner);
      int16_t x = int16_t(corner.x), y = int16_t(corner.y);
      list.translateToScreen(x, y);
      const size_t pixel = screen->image.bytesPerPixel;
      for (int32_t line = y; line < y + row->getHeight(); ++line)
        pixels.insert(pixels.end(),
                      screen->image.pixels + (size_t(line) * screen->image.width + x) * pixel,
                      screen->image.pixels +
                          (size_t(line) * screen->image.width + x + row->getWidth()) * pixel);
    }
    return pixels;
  };
  const std::vector<uint8_t> unticked = drawnRows();
  struct Step {
    bool ticked;
    int32_t boxState;
  };
  for (const Step step : {Step{true, 1}, Step{false, 0}}) {
    SCOPED_TRACE(step.ticked ? "ticked" : "unticked");
    clickAt(list, int16_t(middle.x), int16_t(middle.y));
    EXPECT_EQ(sources->isChecked(disk.get()), step.ticked);
    for (FXVTerminal* row : header->getElements())
      EXPECT_EQ(list.isElementChecked(row), step.ticked);
    EXPECT_EQ(header->getCheckState(), step.boxState);
    EXPECT_EQ(drawnRows() != unticked, step.ticked) << "the rows' boxes as drawn";
    EXPECT_EQ(nextEnabled(), step.ticked);
  }
  clickAt(list, int16_t(middle.x), int16_t(middle.y));
  next();
  EXPECT_EQ(page(), Wizard::PageTargetDisk);
  EXPECT_EQ(sources->stack(true).size(), 1u) << "the disk is the restore's source";
}

// Disk checks chosen for the restored partitions are queued in one group on the way to the
// summary, and Back from the summary takes that group out again.
TEST_F(RestoreFlowTest, TheSummaryQueuesTheChosenDiskChecksAndBackTakesThemOut) {
  walkToSource();
  ASSERT_FALSE(HasFatalFailure());
  tickSource(*archiveDiskItem());
  next();
  ASSERT_EQ(page(), Wizard::PageTargetDisk);
  selectTarget(*localDiskItem(1));
  next();
  chooseRadio(0);
  next();
  ASSERT_EQ(page(), Wizard::PageMore);
  const JournalEntries built = activeJournal();
  da_command(da_cmd::kSelectComputer, localComputer);
  da_command(da_cmd::kSelectNthDisk, 1);
  da_command(da_cmd::kSelectBySector, restoretest::kFatStart);
  const intptr_t partition = da_query(da_qry::kPartitionHandle);
  ASSERT_NE(partition, 0);
  wizard().checkList = {partition, partition};
  next();
  ASSERT_EQ(page(), Wizard::PageSummary);
  const JournalEntries summary = activeJournal();
  ASSERT_GT(summary.size(), built.size());
  int checks = 0;
  for (int32_t id = 1; id < 64; ++id) {
    const auto found = DaProcessor::FindUserOperation(id);
    if (found != DaProcessor::UserOperationsEnd() && dynamic_cast<CheckDiskOp*>(*found) != nullptr)
      ++checks;
  }
  EXPECT_EQ(checks, 2) << "one check per chosen partition";
  EXPECT_EQ(std::count(summary.begin() + std::ptrdiff_t(built.size()), summary.end(),
                       std::make_pair(int(da_cmd::kStepMark), summary[built.size()].second)),
            1)
      << "one group";
  back();
  EXPECT_EQ(page(), Wizard::PageMore);
  EXPECT_EQ(activeJournal(), built);
}

// Cancel on any page after a recorded step: the journal is empty and the local disks are as
// they were before the wizard.
TEST_F(RestoreFlowTest, CancelAfterEachRecordedStepLeavesNothingQueued) {
  const restoreflow::ModelShape before = modelShape();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(activeJournal().empty());
  struct Case {
    const char* what;
    int32_t stopAt;
    bool mount;
    bool secondPass;
    bool queued;
  };
  const Case cases[] = {
      {"the archive mounted", Wizard::PageSource, true, false, true},
      {"a target disk chosen", Wizard::PageOverwrite, false, false, false},
      {"the disk's restore built", Wizard::PageMore, false, false, true},
      {"mounted, built, and one more", Wizard::PageTargetDisk, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walkToSource();
    ASSERT_FALSE(HasFatalFailure());
    if (c.mount) {
      // Back to the mount page to say yes.
      back();
      ASSERT_EQ(page(), Wizard::PageMount);
      chooseRadio(1);
      next();
      ASSERT_EQ(page(), Wizard::PageSource);
      EXPECT_FALSE(activeJournal().empty()) << "the mount is queued";
    }
    std::unique_ptr<FXVBrowserItem> archiveDisk = archiveDiskItem();
    while (page() != c.stopAt) {
      const int32_t at = page();
      if (at == Wizard::PageSource || at == Wizard::PageNextSource) tickSource(*archiveDisk);
      if (at == Wizard::PageTargetDisk) selectTarget(*localDiskItem(1));
      if (at == Wizard::PageOverwrite) chooseRadio(0);
      if (at == Wizard::PageMore) chooseRadio(c.secondPass ? 0 : 1);
      next();
      ASSERT_NE(page(), at) << "stuck on page " << at;
    }
    EXPECT_EQ(activeJournal().empty(), !c.queued);
    cancel();
    EXPECT_TRUE(activeJournal().empty());
    EXPECT_EQ(modelShape(), before);
    closeWizard();
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
