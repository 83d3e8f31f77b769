// The check-image wizard over the real engine: archives of an mkfs.fat/mke2fs disk written by the
// image builder into a folder shown as drive F, and a safehold on the engine's local computer
// filled by the safehold's own writer; the wizard's page decisions and its check run end to end,
// with the boxes it shows recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/da_fixture.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "operations/backup_place.h"
#include "operations/callback.h"
#include "operations/callback_stack.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/root_window.h"
#include "wizards/check/check_image_wizard.h"
#include "wizards/check/check_run.h"
#include "wizards/tests/archive/archive_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::text;

std::u16string Catalogue(int slot) { return text(diskadmin::catalogue(slot)); }
std::string Narrow(const std::u16string& units) { return std::string(units.begin(), units.end()); }

// The wizard with its page decisions reachable as Next and Back ask them.
class TestWizard : public FXVCheckImageWizard {
 public:
  using FXVCheckImageWizard::FXVCheckImageWizard;
  int32_t leave(int32_t from, int32_t to) {
    currentPageId = from;
    return canGoForward(to);
  }
  // The page Next reaches from `from`, ids without a page skipped.
  int32_t pageAfter(int32_t from) {
    currentPageId = from;
    return findNextPage(0);
  }
};

// Flips one byte in the middle of the archive's data: a chunk's digest no longer matches.
void DamageArchive(const std::string& folder, const char16_t* name) {
  posix_dir directory(folder);
  int32_t error = 0;
  std::unique_ptr<BackupImageReader> reader;
  ASSERT_EQ(OpenBackupImageReader(
                backupmedia::CreateMultiFileArchiveReader(directory, name, nullptr, error), reader),
            nullptr);
  const auto middle = std::streamoff(reader->GetDataSize() / 2);
  reader.reset();
  const std::string path =
      folder + "/" + std::string(name, name + std::char_traits<char16_t>::length(name));
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  char byte = 0;
  file.seekg(middle);
  file.read(&byte, 1);
  byte = char(byte ^ 0x5A);
  file.seekp(middle);
  file.write(&byte, 1);
}

class CheckWizardTest : public datest::DaAppTest {
 protected:
  // Each test starts the ground it needs: the engine goes before the application.
  void SetUp() override {}
  void TearDown() override {
    wizard.reset();
    outer.reset();
    drive.reset();
    mounts.reset();
    if (appUp) DaAppTest::TearDown();
    if (engineHeld) engine.TearDown();
    safehold.reset();
    diskMounts.reset();
  }

  // The engine over an empty computer, the application beside it and drive F over a folder.
  void startWithFolder() {
    engine.SetUp();
    engineHeld = true;
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    appStartsEngine = false;
    DaAppTest::SetUp();
    appUp = true;
    mounts.emplace();
    drive.emplace(u'F', dir.path());
  }
  // The engine's local computer with a safehold holding archives of these passwords.
  void startWithSafehold(const std::vector<const char*>& passwords) {
    diskMounts.emplace();
    safehold.emplace();
    safehold->make(0x5eed0111);
    if (HasFatalFailure()) return;
    appStartsEngine = false;
    DaAppTest::SetUp();
    appUp = true;
    for (const char* password : passwords) safehold->addArchive(password);
  }

  TestWizard& makeWizard(uint32_t flags = 0) {
    FXWindow* owner = da().getRootWindow();
    if ((flags & FXVSubwizardDialog::SubwizardNested) != 0) {
      outer.emplace(owner, FXUnicodeString(), nullptr, nullptr, nullptr, FXUnicodeString(),
                    FXUnicodeString(), 0u);
      owner = &*outer;
    }
    wizard.emplace(owner, flags);
    wizard->create();
    return *wizard;
  }
  // The archive file of the folder as the location browser's current item.
  void chooseFile(const char16_t* name) {
    const char16_t* rest = u"F:\\";
    std::unique_ptr<i_dir> folder = GetComputerDirectory()->open_path(&rest);
    ASSERT_NE(folder, nullptr);
    const FXVFileBrowserItem item(folder.get(), FXUnicodeString::fromUtf16(name), false);
    wizard->getLocationBrowser()->setCurrentItem(&item, false);
  }
  void chooseSafehold() {
    std::unique_ptr<DaProcessor::BackupPlace> place = safehold->place();
    ASSERT_NE(place, nullptr);
    const FXVBackupPlace item(place.release());
    wizard->getLocationBrowser()->setCurrentItem(&item, false);
  }
  // runCheck with a callback of the test's own below: whatever the run pushed is gone after it.
  int32_t checkKeepingTheStack() {
    DaProcessor::Callback below;
    DaProcessor::PushCallback(&below);
    const int32_t answer = wizard->runCheck();
    EXPECT_EQ(DaProcessor::CallbackStack::Instance().Top(), &below);
    DaProcessor::PopCallback(&below);
    return answer;
  }
  std::string path(const char* name) const { return dir.path() + "/" + name; }

  wizardarchive::HeldEngine engine;
  bool engineHeld = false;
  bool appUp = false;
  vtest::TempDir dir;
  std::optional<LinuxMountManager> mounts;
  std::optional<filestest::FolderDrive> drive;
  std::optional<wizardarchive::Safehold> safehold;
  std::optional<LinuxMountManager> diskMounts;
  // The wizard a nested one runs in.
  std::optional<FXVWizardDialog> outer;
  std::optional<TestWizard> wizard;
};

TEST_F(CheckWizardTest, NextWalksWelcomeFileSummaryAndFlagEightOpensOnTheSummary) {
  startWithFolder();
  struct Case {
    uint32_t flags;
    int32_t from;
    int32_t reached;
  };
  const Case cases[] = {
      {0, FXVWizardDialog::BeforeFirst, TestWizard::PageWelcome},
      {0, TestWizard::PageWelcome, TestWizard::PageFile},
      {0, TestWizard::PageFile, TestWizard::PageSummary},
      {0, TestWizard::PagePassword, TestWizard::PageSummary},
      {0, TestWizard::PageSummary, FXVWizardDialog::AfterLast},
      {TestWizard::OpenOnSummary, FXVWizardDialog::BeforeFirst, TestWizard::PageSummary},
      // Nested: no welcome and no summary page.
      {FXVSubwizardDialog::SubwizardNested, FXVWizardDialog::BeforeFirst, TestWizard::PageFile},
      {FXVSubwizardDialog::SubwizardNested, TestWizard::PageFile, FXVWizardDialog::AfterLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " from " << c.from);
    wizard.reset();
    outer.reset();
    TestWizard& checking = makeWizard(c.flags);
    EXPECT_EQ(checking.pageAfter(c.from), c.reached);
    EXPECT_EQ(checking.getResultView() == nullptr,
              (c.flags & FXVSubwizardDialog::SubwizardNested) != 0);
  }
}

// A good archive, the same archive with one flipped byte, and a protected one through the
// password page: the summary names the file, and the check reports as the engine found it.
TEST_F(CheckWizardTest, AFileArchiveIsCheckedAndReported) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
  startWithFolder();
  wizardarchive::WriteArchiveFile(dir.path(), u"good.img", nullptr);
  wizardarchive::WriteArchiveFile(dir.path(), u"safe.img", wizardarchive::kPassword);
  std::filesystem::copy_file(path("good.img"), path("damaged.img"));
  DamageArchive(dir.path(), u"damaged.img");
  ASSERT_FALSE(HasFatalFailure());

  struct Case {
    const char16_t* name;
    const char16_t* password;
    int32_t answer;
    uint32_t boxKind;
  };
  const Case cases[] = {
      {u"good.img", nullptr, 1, 2},
      {u"damaged.img", nullptr, 0, 1},
      {u"safe.img", u"pw", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    wizard.reset();
    // Closing an archive selects the local computer, which this engine has not: its own instead.
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    const size_t boxesBefore = askedBoxes().size();
    TestWizard& checking = makeWizard();
    chooseFile(c.name);
    if (c.password == nullptr) {
      EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary), 1);
    } else {
      EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary),
                -TestWizard::PagePassword);
      EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PagePassword), 1);
      *checking.getPasswordString() = FXUnicodeString::fromUtf16(c.password);
      EXPECT_EQ(checking.leave(TestWizard::PagePassword, TestWizard::PageSummary), 1);
      EXPECT_TRUE(checking.isPasswordRequired());
    }
    const std::u16string summary = text(checking.getResultView()->text);
    EXPECT_NE(summary.find(u"1/1: " + Catalogue(1641)), std::u16string::npos) << Narrow(summary);
    EXPECT_NE(summary.find(std::u16string(u"F:\\") + c.name), std::u16string::npos)
        << Narrow(summary);

    EXPECT_EQ(checkKeepingTheStack(), c.answer);
    EXPECT_FALSE(checking.isShown());
    std::vector<datest::AskedBox> boxes = askedBoxes();
    boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(boxesBefore));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, c.boxKind);
    if (c.answer == 1) {
      EXPECT_EQ(boxes[0].text, Catalogue(156));
    } else {
      // The engine's own text of the failed verification.
      EXPECT_FALSE(boxes[0].text.empty());
      EXPECT_EQ(boxes[0].text, text(da().errorText(da().getResultWord(), nullptr)));
      EXPECT_NE(da().getResultWord(), 0);
    }
  }
}

// The run a user makes: Next from the welcome page, the archive chosen on the file page, Next to
// the summary, Next to check; the wizard ends with the result box answered.
TEST_F(CheckWizardTest, NextWalksFromWelcomeToTheCheck) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
  // The welcome page's Next opens the local computer: the safehold's computer is one.
  startWithSafehold({});
  ASSERT_FALSE(HasFatalFailure());
  drive.emplace(u'F', dir.path());
  wizardarchive::WriteArchiveFile(dir.path(), u"good.img", nullptr);
  TestWizard& checking = makeWizard();
  std::vector<int32_t> pages;
  struct Walker : FXObject {
    int32_t handleUnmapped(FXObject*, uint32_t, void*) override { return step() ? 1 : 0; }
    std::function<bool()> step;
  } walker;
  int32_t steps = 0;
  walker.step = [&] {
    if (da().getModalWindow() != &checking || ++steps > 20) {
      if (steps > 20) da().stopModal(&checking, 0);
      return true;
    }
    pages.push_back(checking.getCurrentPageId());
    if (checking.getCurrentPageId() == TestWizard::PageFile) chooseFile(u"good.img");
    checking.handle(&checking, fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
    if (da().getModalWindow() == &checking) da().addChore(&walker, 1, nullptr, nullptr, false);
    return true;
  };
  const size_t boxesBefore = askedBoxes().size();
  da().addChore(&walker, 1, nullptr, nullptr, false);
  checking.execute(4);
  EXPECT_EQ(pages, (std::vector<int32_t>{TestWizard::PageWelcome, TestWizard::PageFile,
                                         TestWizard::PageSummary}));
  EXPECT_EQ(checking.getCheckAnswer(), 1);
  std::vector<datest::AskedBox> boxes = askedBoxes();
  boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(boxesBefore));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Catalogue(156));
}

// A password that does not open the archive at mount (the page was passed by): 2052, answer 0.
TEST_F(CheckWizardTest, APasswordTheArchiveRefusesAtMountIsReported) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
  startWithFolder();
  wizardarchive::WriteArchiveFile(dir.path(), u"safe.img", wizardarchive::kPassword);
  TestWizard& checking = makeWizard();
  chooseFile(u"safe.img");
  ASSERT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary),
            -TestWizard::PagePassword);
  *checking.getPasswordString() = FXUnicodeString::fromUtf16(u"wrong");
  const size_t boxesBefore = askedBoxes().size();
  EXPECT_EQ(checkKeepingTheStack(), 0);
  std::vector<datest::AskedBox> boxes = askedBoxes();
  boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(boxesBefore));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 1u);
  EXPECT_EQ(boxes[0].text, Catalogue(2052));
}

// Back to the file page closes the archive, from the summary or the password page; choosing
// another opens that one.
TEST_F(CheckWizardTest, BackToTheFilePageClosesTheArchive) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
  startWithFolder();
  wizardarchive::WriteArchiveFile(dir.path(), u"one.img", nullptr);
  wizardarchive::WriteArchiveFile(dir.path(), u"two.img", nullptr);
  wizardarchive::WriteArchiveFile(dir.path(), u"safe.img", wizardarchive::kPassword);
  TestWizard& checking = makeWizard();
  chooseFile(u"one.img");
  ASSERT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary), 1);
  ASSERT_NE(checking.getSession(), nullptr);
  EXPECT_TRUE(checking.canGoBack(TestWizard::PageFile));
  EXPECT_EQ(checking.getSession(), nullptr);
  da_command(da_cmd::kSelectComputer, engine.computerHandle());
  chooseFile(u"two.img");
  ASSERT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary), 1);
  EXPECT_NE(checking.getSession(), nullptr);
  EXPECT_TRUE(checking.canGoBack(TestWizard::PageFile));
  // Closing an archive selects the local computer, which this engine has not: its own instead.
  da_command(da_cmd::kSelectComputer, engine.computerHandle());
  chooseFile(u"safe.img");
  EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary),
            -TestWizard::PagePassword);
  // Back from the password page: the protected archive is closed, and the next one opens.
  EXPECT_TRUE(checking.canGoBack(TestWizard::PageFile));
  EXPECT_FALSE(checking.isPasswordRequired());
  da_command(da_cmd::kSelectComputer, engine.computerHandle());
  chooseFile(u"two.img");
  EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary), 1);
  EXPECT_NE(text(checking.getResultView()->text).find(u"two.img"), std::u16string::npos);
}

// Every archive of the safehold in one commit: a protected one is left out and counted, and a
// safehold where nothing opens without a password, or that holds nothing, says so.
struct SafeholdCase {
  const char* what;
  std::vector<const char*> passwords;
  int32_t answer;
  uint32_t boxKind;
};

class SafeholdCheckTest : public CheckWizardTest,
                          public ::testing::WithParamInterface<SafeholdCase> {};

TEST_P(SafeholdCheckTest, TheArchivesAreCheckedInOneCommit) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
  const SafeholdCase& c = GetParam();
  startWithSafehold(c.passwords);
  ASSERT_FALSE(HasFatalFailure());
  TestWizard& checking = makeWizard();
  chooseSafehold();
  EXPECT_EQ(checking.leave(TestWizard::PageFile, TestWizard::PageSummary), 1);
  EXPECT_EQ(checking.getSession(), nullptr) << "nothing is opened before the check";
  const size_t boxesBefore = askedBoxes().size();
  EXPECT_EQ(checkKeepingTheStack(), c.answer);
  std::vector<datest::AskedBox> boxes = askedBoxes();
  boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(boxesBefore));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, c.boxKind);
  std::u16string expected = Catalogue(732);
  if (c.passwords.size() == 2)
    expected = Catalogue(2222) + u" " + text(diskadmin::pattern(2225, {MessageArg(1)}));
  else if (c.passwords.size() == 1)
    expected = Catalogue(2224);
  EXPECT_EQ(boxes[0].text, expected);
}

INSTANTIATE_TEST_SUITE_P(Safeholds, SafeholdCheckTest,
                         ::testing::Values(
                             SafeholdCase{
                                 "OneOpenOneProtected", {nullptr, wizardarchive::kPassword}, 1, 2},
                             SafeholdCase{"ProtectedOnly", {wizardarchive::kPassword}, 0, 1},
                             SafeholdCase{"Empty", {}, 0, 1}),
                         [](const ::testing::TestParamInfo<SafeholdCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace VELMORA_TEST_FILE
