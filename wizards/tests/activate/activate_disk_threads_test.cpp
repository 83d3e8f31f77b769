// The F11 activation wizard over the real engine on the loader's machine (the system partition on
// the first BIOS disk, the loader's files on a medium drive). With a FAT32 safehold on the second
// disk (mode 1) Next on the first page goes straight to the summary, Finish commits through the
// application on a worker and the installer marks the safehold, copies the files, patches its
// boot sector and hooks the first BIOS disk's MBR; run again it succeeds again. Without a
// safehold (mode 0) the nested management wizard creates one in the second disk's free space,
// back and forth over the summary, and the activation follows it in the same commit; F11 mode 1
// then succeeds on it. Without a first BIOS disk the activation fails, and the user reads the
// installer's error.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "disk/hidden_partition_record.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/wizard/da_schedule.h"
#include "operations/engine_seam.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "diskadmin/tests/da_fixture.h"
#include "testing/checker.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/root_window.h"
#include "wizards/activate/activate_f11_wizard.h"
#include "wizards/tests/loader/loader_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

class ActivateDiskTest : public loadertest::LoaderDiskTest {
 protected:
  void TearDown() override {
    if (started) app.TearDown();
  }

  void Start(const loadertest::Layout& layout) {
    ASSERT_NO_FATAL_FAILURE(Build(layout));
    app.appStartsEngine = false;
    app.SetUp();
    started = true;
  }

  // One run of the wizard: Next on its first page, then Finish when it reached the summary.
  // The page it was on when Next had answered.
  // summary, when given, reads the pending operations on the summary page before Finish.
  int32_t activate(std::u16string* summary = nullptr) {
    auto wizard = std::make_unique<FXVActivateF11Wizard>(app.da().getRootWindow());
    wizard->create();
    wizard->handle(wizard.get(), fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
    const int32_t page = wizard->getCurrentPageId();
    if (page == FXVActivateF11Wizard::PageSummary && summary != nullptr)
      *summary = datest::text(FXVWizardDASchedule::describePending(0));
    if (page == FXVActivateF11Wizard::PageSummary) wizard->onFinish();
    wizard->destroy();
    return page;
  }

  void expectActivated() {
    const std::vector<std::string> files = listing(safeholdVolume());
    for (const char* path : {"::/7E2F0537_E793_4461_B7B6_73A47574E9C1", "::/F11.SYS",
                             "::/F11/F11.CFG", "::/F11/KERNEL.DAT"})
      EXPECT_NE(std::find(files.begin(), files.end(), path), files.end()) << path;
    EXPECT_EQ(fileOf(safeholdVolume(), "f11.sys"), mediumFiles["loadmgr.sys"]);
    expectSafeholdClean();
    const std::string boot = sectorOf(safeholdImage(), safeholdStart());
    EXPECT_EQ(boot.substr(477, 11), "F11     SYS");
    EXPECT_EQ(boot.substr(510), "\x55\xAA");
    const std::string mbr = sectorOf(bootImage(), 0);
    const hidden_partition_record record =
        read_hidden_partition_record(reinterpret_cast<const uint8_t*>(mbr.data()), false, 63, 254);
    EXPECT_TRUE(record.present && record.valid);
    EXPECT_EQ(record.value, safeholdStart());
    EXPECT_EQ(record.flags[0], 0x81);
  }

  void next(FXVActivateF11Wizard& wizard) {
    wizard.handle(&wizard, fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
  }
  void back(FXVActivateF11Wizard& wizard) {
    wizard.handle(&wizard, fxsel(MsgCommand, FXVWizardDialog::IdBack), nullptr);
  }

  datest::DaAppTest app;
  bool started = false;
};

TEST_F(ActivateDiskTest, ModeOneActivatesTheSafeholdAndSucceedsAgain) {
  loadertest::Layout layout;
  layout.safeholdBits = 32;
  ASSERT_NO_FATAL_FAILURE(Start(layout));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::u16string summary;
    EXPECT_EQ(activate(&summary), FXVActivateF11Wizard::PageSummary);
    // The summary lists the one activation the wizard queued, on a line of its own.
    const std::u16string activation = datest::catalogueText(2570);
    const size_t at = summary.find(activation);
    EXPECT_NE(at, std::u16string::npos);
    EXPECT_EQ(summary.find(activation, at + 1), std::u16string::npos);
    EXPECT_EQ(std::count(summary.begin(), summary.end(), u'\n'), 1);
    EXPECT_EQ(app.da().getResultWord(), 0);
    EXPECT_TRUE(app.askedBoxes().empty());
    expectActivated();
  }
  const vtest::CheckerResult label =
      vtest::RunChecker({"mlabel", "-s", "-i", safeholdVolume(), "::"});
  EXPECT_NE(label.out.find("VELMORA SH"), std::string::npos) << label.out << label.err;
}

TEST_F(ActivateDiskTest, ModeZeroCreatesTheSafeholdThenModeOneSucceedsAgain) {
  loadertest::Layout layout;
  layout.safeholdBits = 32;
  layout.safeholdMade = false;
  ASSERT_NO_FATAL_FAILURE(Start(layout));
  auto wizard = std::make_unique<FXVActivateF11Wizard>(app.da().getRootWindow());
  wizard->create();
  next(*wizard);
  ASSERT_EQ(wizard->getCurrentPageId(), FXVActivateF11Wizard::PageManage);
  EXPECT_EQ(wizard->getMode(), FXVActivateF11Wizard::CreateSafehold);
  FXVManageHiddenWizard& manage = *wizard->getManageWizard();
  // Two disks: the nested wizard starts on its disk page; the second disk takes the safehold.
  ASSERT_EQ(manage.getCurrentPageId(), FXVManageHiddenWizard::PageDisk);
  DaProcessor::Engine().Command(da_cmd::kSelectNthDisk, 2);
  DaProcessor::Engine().Command(da_cmd::kSelectPartition, 0);
  manage.getDiskBrowser()->locateCurrentObject(false);
  next(*wizard);
  ASSERT_EQ(manage.getCurrentPageId(), FXVManageHiddenWizard::PageCreatePartitions);
  next(*wizard);
  ASSERT_EQ(manage.getCurrentPageId(), FXVManageHiddenWizard::PageSize);
  next(*wizard);
  ASSERT_EQ(wizard->getCurrentPageId(), FXVActivateF11Wizard::PageSummary);
  // Back to the nested size page and on again: the creation and its activation go out of the
  // journal and come back once.
  back(*wizard);
  ASSERT_EQ(wizard->getCurrentPageId(), FXVActivateF11Wizard::PageManage);
  EXPECT_EQ(manage.getCurrentPageId(), FXVManageHiddenWizard::PageSize);
  next(*wizard);
  ASSERT_EQ(wizard->getCurrentPageId(), FXVActivateF11Wizard::PageSummary);
  wizard->onFinish();
  wizard->destroy();
  wizard.reset();
  EXPECT_EQ(app.da().getResultWord(), 0);
  const std::vector<datest::AskedBox> boxes = app.askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 2u);
  EXPECT_EQ(boxes[0].text, datest::catalogueText(2601));

  const std::vector<dtest::listed> made = dtest::SfdiskPartitions(safeholdImage());
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].start, loadertest::kSystemStart);
  EXPECT_EQ(made[1].type, 0xBC);
  madeSafehold(made[1].start, made[1].size);
  expectActivated();
  const vtest::CheckerResult label =
      vtest::RunChecker({"mlabel", "-s", "-i", safeholdVolume(), "::"});
  EXPECT_NE(label.out.find("VELMORA SH"), std::string::npos) << label.out << label.err;

  EXPECT_EQ(activate(), FXVActivateF11Wizard::PageSummary);
  EXPECT_EQ(app.da().getResultWord(), 0);
  EXPECT_EQ(app.askedBoxes().size(), 1u);
  expectActivated();
}

// The BIOS numbers the safehold's disk but no disk is its first: the hook has nowhere to go, the
// installer fails with its own error text, which reaches the user through the commit's
// messenger, and the safehold's boot sector stays as it was.
TEST_F(ActivateDiskTest, AFailingActivationShowsItsErrorText) {
  loadertest::Layout layout;
  layout.bootBios = -1;
  ASSERT_NO_FATAL_FAILURE(Start(layout));
  EXPECT_EQ(activate(), FXVActivateF11Wizard::PageSummary);
  const std::vector<datest::AskedBox> boxes = app.askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, datest::catalogueText(820));
  EXPECT_EQ(sectorOf(safeholdImage(), safeholdStart()), safeholdBefore_);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
