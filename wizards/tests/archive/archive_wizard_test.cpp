// The archive wizard over the real engine: archives written by the image builder from a disk that
// mkfs.fat and mke2fs made, in a folder shown as drive F:, on the emulated tape and in a safehold
// filled by the safehold's own writer; each opened from the location browser's current item and
// attached to the engine as a computer of its own. The password page runs in the wizard on the
// headless screen, typed into and left by the input queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_items.h"
#include "app/browsers/tape_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "graphics/event_wait.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "imaging/tape/tests/tape_scope.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "operations/tests/forwarding_engine.h"
#include "testing/temp_dir.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/top_window.h"
#include "widgets/dialogs/message_arg.h"
#include "wizards/archive/archive_password_page.h"
#include "wizards/archive/archive_wizard.h"
#include "wizards/tests/archive/archive_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using Call = std::pair<int, intptr_t>;
using Entry = backupmedia::ServicePartitionArchiveEntry;

constexpr int32_t kPasswordPage = 6;
constexpr int32_t kLastPage = 8;

FXUnicodeString Text(const std::u16string& units) {
  return FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
}

std::u16string Catalogue(int32_t slot) { return datest::text(fxcataloguetext(slot)); }

// The real engine with every command noted on the way.
class RecordingEngine : public DaProcessor::testing::ForwardingEngine {
 public:
  using ForwardingEngine::ForwardingEngine;
  int Command(int code, intptr_t value) override {
    calls.emplace_back(code, value);
    return real.Command(code, value);
  }
  std::vector<Call> calls;
};

// The archive wizard as a check or restore wizard declares it: the password page, then a last
// page.
class TestArchiveWizard : public FXVArchiveWizard {
 public:
  explicit TestArchiveWizard(FXWindow* owner) : FXVArchiveWizard(owner, 0) {
    FXVWizardItemInfo password;
    password.id = kPasswordPage;
    FXVPasswordPage::declare(password, getPasswordString(), FXVPasswordPage::SingleEntry,
                             &FXVArchivePasswordPage::classSlot);
    appendPage(password);
    FXVWizardItemInfo last;
    last.id = kLastPage;
    appendPage(last);
  }
};

void Post(int code, int16_t x, int16_t y, uint32_t keysym, char16_t character) {
  grtest::PostHeadlessInput(code, x, y, keysym, character);
}

// The application over the real engine, the wizard made over it, and a folder as drive F:.
class ArchiveWizardTest : public datest::DaAppTest {
 protected:
  // The engine the test runs over, set up before the application: the local computer with the
  // safehold disk, as the program has it (closing an archive selects the local computer again).
  virtual void startEngine() {
    safehold.make(0x5eed0112);
    if (HasFatalFailure()) return;
    place = safehold.place();
    ASSERT_NE(place, nullptr);
  }
  virtual void stopEngine() {
    placeItem.reset();
    place.reset();
    safehold.computer.reset();
  }

  void SetUp() override {
    if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mke2fs";
    startEngine();
    if (HasFatalFailure() || IsSkipped()) return;
    appStartsEngine = false;
    DaAppTest::SetUp();
    started = true;
    DaProcessor::SetEngine(&recorder);
    drive.emplace(u'F', folder.path());
    wizard = new TestArchiveWizard(da().getRootWindow());
  }
  void TearDown() override {
    if (!started) return stopEngine();
    delete wizard;
    wizard = nullptr;
    turn();
    drive.reset();
    DaProcessor::SetEngine(nullptr);
    DaAppTest::TearDown();
    stopEngine();
  }

  void turn() {
    while (GrEventPending()) da().runOneEvent();
    da().runWhileEvents(nullptr);
  }

  // An entry of drive F: (a file or folder there), as the file browser makes it.
  std::unique_ptr<FXVFileBrowserItem> driveItem(const std::u16string& name) {
    const char16_t* rest = u"F:\\";
    i_dir* computer = GetComputerDirectory();
    if (computer == nullptr) return nullptr;
    std::unique_ptr<i_dir> root = computer->open_path(&rest);
    if (root == nullptr) return nullptr;
    return std::make_unique<FXVFileBrowserItem>(root.get(), Text(name), false);
  }

  void choose(const FXVBrowserItem* item) {
    wizard->getLocationBrowser()->setCurrentItem(item, true);
  }

  // Starts the wizard on its first page, the password page.
  void start() {
    wizard->create();
    wizard->position(0, 0, 640, 480);
    wizard->showPlaced(FXTopWindow::PlaceAsIs);
    wizard->layout();
    turn();
  }
  void type(const std::u16string& text) {
    for (char16_t unit : text) {
      Post(GrEventKeyPress, 0, 0, unit, unit);
      Post(GrEventKeyRelease, 0, 0, unit, unit);
    }
    turn();
  }
  void clickNext() {
    const FXWindow* next = wizard->getNextButton();
    auto x = int16_t(next->getWidth() / 2);
    auto y = int16_t(next->getHeight() / 2);
    next->translateToScreen(x, y);
    Post(GrEventMotion, x, y, 0, 0);
    Post(GrEventLeftPress, x, y, 0, 0);
    Post(GrEventLeftRelease, x, y, 0, 0);
    turn();
  }
  FXVArchivePasswordPage* passwordPage() {
    return dynamic_cast<FXVArchivePasswordPage*>(wizard->currentPage());
  }

  std::vector<std::u16string> boxTexts() {
    std::vector<std::u16string> texts;
    for (const datest::AskedBox& box : askedBoxes()) texts.push_back(box.text);
    return texts;
  }
  std::vector<uint32_t> boxKinds() {
    std::vector<uint32_t> kinds;
    for (const datest::AskedBox& box : askedBoxes()) kinds.push_back(box.kind);
    return kinds;
  }
  // The commands of the given codes, in order.
  std::vector<Call> only(std::initializer_list<int> codes) const {
    std::vector<Call> kept;
    for (const Call& call : recorder.calls)
      for (int code : codes)
        if (call.first == code) kept.push_back(call);
    return kept;
  }

  wizardarchive::Safehold safehold;
  std::unique_ptr<DaProcessor::BackupPlace> place;
  std::unique_ptr<FXVBrowserItem> placeItem;
  RecordingEngine recorder{DaProcessor::Engine()};
  vtest::TempDir folder;
  LinuxMountManager manager;
  std::optional<filestest::FolderDrive> drive;
  TestArchiveWizard* wizard = nullptr;
  bool started = false;
};

// Archive files on drive F:, made once per program: one open, one protected, and a text file.
class ArchiveFileTest : public ArchiveWizardTest {
 protected:
  void SetUp() override {
    ArchiveWizardTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    wizardarchive::WriteArchiveFile(folder.path(), u"open.img", nullptr);
    wizardarchive::WriteArchiveFile(folder.path(), u"safe.img", wizardarchive::kPassword);
    std::ofstream(folder.path() + "/notes.txt") << "no archive\n";
    std::filesystem::create_directories(folder.path() + "/sub");
  }
};

// Each archive file through openArchive: what is opened, attached and asked.
TEST_F(ArchiveFileTest, OpenArchiveForEachFile) {
  struct Case {
    std::u16string name;
    bool opened;
    bool needsPassword;
  };
  const Case cases[] = {{u"open.img", true, false},
                        {u"safe.img", true, true},
                        {u"notes.txt", false, false},
                        {u"missing.img", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    std::unique_ptr<FXVFileBrowserItem> item = driveItem(c.name);
    ASSERT_NE(item, nullptr);
    choose(item.get());
    const size_t boxesBefore = askedBoxes().size();
    const intptr_t computer = wizard->openArchive();
    EXPECT_EQ(computer != 0, c.opened);
    EXPECT_EQ(wizard->getArchiveComputer(), computer);
    EXPECT_EQ(wizard->isPasswordRequired(), c.needsPassword);
    EXPECT_EQ(wizard->getSession() != nullptr, c.opened);
    if (c.opened) {
      EXPECT_EQ(da_query(da_qry::kCurrentComputer), computer);
      EXPECT_EQ(wizard->getSession()->isAttached(), !c.needsPassword);
      if (!c.needsPassword) {
        EXPECT_EQ(computer, wizard->getSession()->getArchiveComputer()) << "query 36 is the archive";
        EXPECT_EQ(wizard->countArchiveDisks(), 1);
      }
      EXPECT_EQ(askedBoxes().size(), boxesBefore);
    } else {
      ASSERT_EQ(askedBoxes().size(), boxesBefore + 1);
      const datest::AskedBox box = askedBoxes().back();
      EXPECT_EQ(box.kind, 1u);
      const MessageArg argument(item->description());
      EXPECT_EQ(box.text, datest::text(formatMessage(
                              fxcataloguetext(FXVArchiveWizard::kCannotOpenText), &argument, 1)));
      EXPECT_NE(box.text.find(u"F:\\" + c.name), std::u16string::npos);
    }
  }
}

// The next open replaces the session and closing forgets the archive but keeps the password;
// selectArchive opens without a session and selects the archive again with one.
TEST_F(ArchiveFileTest, ANewOpenReplacesTheSessionAndCloseKeepsThePassword) {
  std::unique_ptr<FXVFileBrowserItem> open = driveItem(u"open.img");
  choose(open.get());
  ASSERT_TRUE(wizard->selectArchive());
  const intptr_t first = wizard->getArchiveComputer();
  ASSERT_NE(first, 0);

  std::unique_ptr<FXVFileBrowserItem> safe = driveItem(u"safe.img");
  choose(safe.get());
  recorder.calls.clear();
  ASSERT_NE(wizard->openArchive(), 0);
  EXPECT_EQ(only({da_cmd::kSelectComputer, da_cmd::kCloseComputer}).at(0),
            Call(da_cmd::kSelectComputer, first));
  EXPECT_EQ(only({da_cmd::kSelectComputer, da_cmd::kCloseComputer}).at(1),
            Call(da_cmd::kCloseComputer, 0));
  EXPECT_TRUE(wizard->isPasswordRequired());

  *wizard->getPasswordString() = Text(u"pw");
  EXPECT_TRUE(wizard->closeArchive());
  EXPECT_EQ(wizard->getSession(), nullptr);
  EXPECT_EQ(wizard->getArchiveComputer(), 0);
  EXPECT_FALSE(wizard->isPasswordRequired());
  EXPECT_EQ(datest::text(wizard->getPassword()), u"pw");

  choose(open.get());
  ASSERT_TRUE(wizard->selectArchive());
  const intptr_t again = wizard->getArchiveComputer();
  da_command(da_cmd::kSelectLocalComputer, 0);
  recorder.calls.clear();
  EXPECT_TRUE(wizard->selectArchive()) << "with a session nothing is opened";
  EXPECT_EQ(recorder.calls, (std::vector<Call>{{da_cmd::kSelectComputer, again}}));
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), again);
}

// The engine's walk over the disks: marker and filter saved, all disks, one step per disk and a
// last one, everything restored.
TEST_F(ArchiveFileTest, CountArchiveDisksWalksTheEngineBetweenAMarker) {
  std::unique_ptr<FXVFileBrowserItem> open = driveItem(u"open.img");
  choose(open.get());
  ASSERT_NE(wizard->openArchive(), 0);
  recorder.calls.clear();
  EXPECT_EQ(wizard->countArchiveDisks(), 1);
  EXPECT_EQ(recorder.calls, (std::vector<Call>{{da_cmd::kPushValue, kStackMarker},
                                               {da_cmd::kPushValue, da_cmd::kSetBackupSetFilter},
                                               {da_cmd::kSetBackupSetFilter, -1},
                                               {da_cmd::kNextBackupSet, 0},
                                               {da_cmd::kNextBackupSet, 0},
                                               {da_cmd::kPopValue, kStackMarker}}));
}

// Next follows the current location: a file the browser may take, or any place or tape.
TEST_F(ArchiveFileTest, NextFollowsTheLocation) {
  std::unique_ptr<FXVFileBrowserItem> archive = driveItem(u"open.img");
  std::unique_ptr<FXVFileBrowserItem> folderItem = driveItem(u"sub");
  std::unique_ptr<FXVFileBrowserItem> marked = driveItem(u"notes.txt");
  std::unique_ptr<FXVFileBrowserItem> recognised = driveItem(u"safe.img");
  marked->setFlags(marked->getFlags() | 0x10000);
  recognised->setFlags(recognised->getFlags() | 0x40000);
  FXVBackupPlaceRoot place;
  FXVTapeDevice tape(backupmedia::RecorderInfo{});
  struct Case {
    const char* what;
    const FXVBrowserItem* item;
    bool enabled;
  };
  const Case cases[] = {{"archive file", archive.get(), true},
                        {"no item", nullptr, false},
                        {"folder", folderItem.get(), false},
                        {"recognised archive", recognised.get(), true},
                        {"file the preview refused", marked.get(), false},
                        {"place", &place, true},
                        {"tape drive", &tape, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    choose(c.item);
    EXPECT_EQ(wizard->getNextButton()->isEnabled(), c.enabled);
  }
  EXPECT_TRUE(wizard->isAcceptableArchiveFile(folderItem.get(), false) == false);
  EXPECT_TRUE(wizard->isAcceptableArchiveFile(marked.get(), false));
  EXPECT_FALSE(wizard->isAcceptableArchiveFile(nullptr, true));
  for (int32_t kind : {int32_t(FXVFileBrowserItem::KindFixed),
                       int32_t(FXVFileBrowserItem::KindNetworkDrive),
                       FXVArchiveWizard::kTapeLocationKind})
    EXPECT_TRUE(wizard->acceptsLocation(kind)) << kind;
}

// The password page asks the archive: a wrong password gives 831 and the page stays with nothing
// stored; the right one is stored, the page is left, and the mount attaches the archive, which
// is the selected computer.
TEST_F(ArchiveFileTest, AWrongPasswordStaysAndTheRightOneAttaches) {
  std::unique_ptr<FXVFileBrowserItem> safe = driveItem(u"safe.img");
  choose(safe.get());
  ASSERT_TRUE(wizard->selectArchive());
  ASSERT_TRUE(wizard->isPasswordRequired());
  start();
  ASSERT_EQ(wizard->getCurrentPageId(), kPasswordPage);
  ASSERT_NE(passwordPage(), nullptr);

  type(u"wrong");
  clickNext();
  EXPECT_EQ(wizard->getCurrentPageId(), kPasswordPage);
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{Catalogue(831)}));
  EXPECT_EQ(boxKinds(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(datest::text(wizard->getPassword()), u"");
  EXPECT_FALSE(wizard->getSession()->isAttached());

  // The refused text is selected for retyping: the new one replaces it.
  type(u"pw");
  clickNext();
  EXPECT_EQ(wizard->getCurrentPageId(), kLastPage);
  EXPECT_EQ(askedBoxes().size(), 1u);
  EXPECT_EQ(datest::text(wizard->getPassword()), u"pw");

  ASSERT_EQ(wizard->getSession()->mount(wizard->getPassword(), false), 0);
  EXPECT_TRUE(wizard->getSession()->isAttached());
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), wizard->getSession()->getArchiveComputer());
  EXPECT_TRUE(wizard->isPasswordRequired()) << "for as long as the session lives";
}

// The archive on the tape of the drive emulation; a blank tape is no archive.
class ArchiveTapeTest : public ArchiveWizardTest {
 protected:
  // The engine over an empty computer: the tape's scope is the system root here.
  void startEngine() override {
    engine.emplace();
    engine->SetUp();
    da_command(da_cmd::kSelectComputer, engine->computerHandle());
  }
  void stopEngine() override {
    if (engine) engine->TearDown();
  }

  vtest::TapeScope tape;
  std::optional<wizardarchive::HeldEngine> engine;
};

TEST_F(ArchiveTapeTest, OpenArchiveFromATapeAndABlankTapeGives738) {
  FXVTapeDevice drive(tape.Record());
  choose(&drive);
  EXPECT_EQ(wizard->openArchive(), 0);
  EXPECT_EQ(wizard->getSession(), nullptr);
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{Catalogue(738)}));
  EXPECT_EQ(boxKinds(), (std::vector<uint32_t>{1}));

  wizardarchive::WriteArchiveTape(tape, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const intptr_t computer = wizard->openArchive();
  ASSERT_NE(computer, 0);
  EXPECT_FALSE(wizard->isPasswordRequired());
  EXPECT_TRUE(wizard->getSession()->isAttached());
  EXPECT_EQ(computer, wizard->getSession()->getArchiveComputer());
  EXPECT_EQ(wizard->countArchiveDisks(), 1);
  EXPECT_EQ(askedBoxes().size(), 1u);
}

// The safehold on the engine's local computer.
class SafeholdWizardTest : public ArchiveWizardTest {
 protected:
  // The place browser's item for the safehold, made current.
  void chooseSafehold() {
    placeItem = std::make_unique<FXVBackupPlace>(place->Clone());
    choose(placeItem.get());
  }
};

// The entry rules: one entry is taken whatever was chosen; of several, the chosen one or, with
// none chosen, the last; a choice that matches none, or an empty safehold, opens nothing and
// asks nothing.
TEST_F(SafeholdWizardTest, TheEntryRules) {
  chooseSafehold();
  EXPECT_EQ(wizard->openArchive(), 0) << "empty";
  EXPECT_EQ(wizard->getEntryCount(), 0);
  EXPECT_EQ(wizard->getSession(), nullptr);

  safehold.addArchive(nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Entry> one = safehold.entries();
  ASSERT_EQ(one.size(), 1u);
  wizard->setEntryId(one[0].time + 1);
  ASSERT_NE(wizard->openArchive(), 0) << "the only entry, whatever was chosen";
  EXPECT_EQ(wizard->getEntryCount(), 1);
  EXPECT_EQ(datest::text(wizard->getEntryName()), wizardarchive::EntryName(one[0]));
  EXPECT_EQ(wizard->getEntryId(), one[0].time);

  safehold.addArchive(nullptr);
  safehold.addArchive(wizardarchive::kPassword);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Entry> two = safehold.entries();
  ASSERT_EQ(two.size(), 2u) << "the protected archive is not listed";
  ASSERT_NE(wizardarchive::EntryName(two[0]), wizardarchive::EntryName(two[1]));

  struct Case {
    const char* what;
    uint32_t chosen;
    const Entry* expected;
  };
  const Case cases[] = {{"none chosen: the last", 0, &two[1]},
                        {"the first by its id", two[0].time, &two[0]},
                        {"an id of no entry", two[1].time + 7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wizard->closeArchive();
    wizard->setEntryId(c.chosen);
    recorder.calls.clear();
    const intptr_t computer = wizard->openArchive();
    EXPECT_EQ(wizard->getEntryCount(), c.expected != nullptr ? 2 : 0) << "closed on failure";
    if (c.expected == nullptr) {
      EXPECT_EQ(computer, 0);
      EXPECT_EQ(wizard->getSession(), nullptr);
      EXPECT_EQ(wizard->getEntryId(), 0u);
      continue;
    }
    ASSERT_NE(computer, 0);
    EXPECT_EQ(datest::text(wizard->getEntryName()), wizardarchive::EntryName(*c.expected));
    EXPECT_EQ(wizard->getDiskFilter(), int32_t(c.expected->item));
    EXPECT_EQ(only({da_cmd::kSetBackupSetFilter}).back(),
              Call(da_cmd::kSetBackupSetFilter, intptr_t(c.expected->item)));
    EXPECT_EQ(computer, wizard->getSession()->getArchiveComputer());
    EXPECT_EQ(wizard->countArchiveDisks(), 2) << "the safehold counts its entries";
  }
  EXPECT_TRUE(askedBoxes().empty());
}

// The entry kept by the wizard is reopened by a later openArchive, and selectArchive selects its
// computer and disk filter again.
TEST_F(SafeholdWizardTest, TheChosenEntryIsReopenedAndSelectedAgain) {
  safehold.addArchive(nullptr);
  safehold.addArchive(nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Entry> two = safehold.entries();
  ASSERT_EQ(two.size(), 2u);
  chooseSafehold();
  wizard->setEntryId(two[0].time);
  ASSERT_NE(wizard->openArchive(), 0);
  ASSERT_NE(wizard->openArchive(), 0);
  EXPECT_EQ(datest::text(wizard->getEntryName()), wizardarchive::EntryName(two[0]));

  const intptr_t archive = wizard->getArchiveComputer();
  recorder.calls.clear();
  EXPECT_TRUE(wizard->selectArchive());
  EXPECT_EQ(recorder.calls,
            (std::vector<Call>{{da_cmd::kSelectComputer, archive},
                               {da_cmd::kSetBackupSetFilter, intptr_t(two[0].item)}}));
}

// Entry names from the disk: only plain names of the safehold's own folder are kept, in order.
TEST(SafeholdEntryNamesTest, OnlyPlainNamesAreKept) {
  const std::u16string names[] = {u"AAA.VRK", u"..\\X", u"A/B", u"C:AAB.VRK", u"A..B", u"",
                                  u".",       u"AAC.VRK"};
  std::vector<Entry> listed;
  for (const std::u16string& name : names) {
    Entry entry{};
    std::copy(name.begin(), name.end(), entry.name);
    entry.time = uint32_t(listed.size() + 1);
    listed.push_back(entry);
  }
  const std::vector<Entry> kept = keepPlainEntries(listed);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(wizardarchive::EntryName(kept[0]), u"AAA.VRK");
  EXPECT_EQ(wizardarchive::EntryName(kept[1]), u"AAC.VRK");
  EXPECT_EQ(kept[1].time, 8u);
}

// The registry: the wizard only as a base of others, the page made by name with nothing set.
TEST(ArchiveWizardClassesTest, AreRegisteredUnderTheirNames) {
  const FXClassSlot* wizardSlot = FXClassInfo::findByName("FXVArchiveWizard");
  ASSERT_EQ(wizardSlot, &FXVArchiveWizard::classSlot);
  EXPECT_EQ(wizardSlot->record->getBaseClass(), &FXVSubwizardDialog::classSlot);
  EXPECT_EQ(FXClassInfo::makeInstance(wizardSlot), nullptr);

  const FXClassSlot* pageSlot = FXClassInfo::findByName("FXVArchivePasswordPage");
  ASSERT_EQ(pageSlot, &FXVArchivePasswordPage::classSlot);
  EXPECT_EQ(pageSlot->record->getBaseClass(), &FXVPasswordPage::classSlot);
  std::unique_ptr<FXObject> made(FXClassInfo::makeInstance(pageSlot));
  auto* page = dynamic_cast<FXVArchivePasswordPage*>(made.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getPasswordText(), nullptr);
  EXPECT_EQ(page->getFlags(), 0u);
  EXPECT_EQ(page->getPasswordField(), nullptr);
  EXPECT_EQ(page->getConfirmField(), nullptr);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
