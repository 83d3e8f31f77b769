// The archive wizards' frame over the computer directory of the test's own drive letters: the
// location browser as it is built (attached place and tape browsers, filters, history, the archive
// file type), the six location tests for each kind of chosen location, the frame alone and nested
// as one page of an outer wizard, the routing of the browsers' notices, and the source browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/browsers/backup_file_preview.h"
#include "app/browsers/place_browser.h"
#include "app/browsers/place_items.h"
#include "app/browsers/tape_browser.h"
#include "app/browsers/tape_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_processor.h"
#include "files/dir_kind.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "testing/temp_dir.h"
#include "toolkit/draw/icon.h"
#include "toolkit/io/settings.h"
#include "toolkit/text/catalogue_text.h"
#include "wizards/archive/da_subwizard_dialog.h"
#include "wizards/archive/subwizard_dialog.h"
#include "wizards/tests/art/wizard_art_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

constexpr uint32_t kCentred = 5;

std::u16string text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

// Counts the notices that reach the frame: the location browser's through the subclass's own
// entry, the rest through the page range of the base.
class RoutingWizard : public FXVSubwizardDialog {
  FX_CLASS(RoutingWizard)

 public:
  using FXVSubwizardDialog::FXVSubwizardDialog;
  int32_t onLocationChanged(FXObject*, uint32_t, void*) {
    ++locationNotices;
    return 1;
  }
  int32_t onPageChange(FXObject*, int32_t, void*) override {
    ++pageNotices;
    return 1;
  }
  int32_t locationNotices = 0;
  int32_t pageNotices = 0;
};

const FXMapEntry routingWizardMap[] = {
    fxmapentry<&RoutingWizard::onLocationChanged>(MsgChanged,
                                                  FXVSubwizardDialog::IdLocationChanged),
};
FX_REGISTER_ABSTRACT_CLASS(RoutingWizard, FXVSubwizardDialog, routingWizardMap);

// The frame with its pictures in sight.
class PictureWizard : public FXVSubwizardDialog {
 public:
  using FXVSubwizardDialog::FXVSubwizardDialog;
  FXIcon* lowerSide() const { return lowerSideImage; }
};

// The frame without a map of its own: every page-range notice goes to onPageChange.
class PlainWizard : public FXVSubwizardDialog {
 public:
  using FXVSubwizardDialog::FXVSubwizardDialog;
  int32_t onPageChange(FXObject*, int32_t, void*) override {
    ++pageNotices;
    return 1;
  }
  int32_t pageNotices = 0;
};

class SubwizardTest : public wizardtest::WizardPagesTest {
 protected:
  void SetUp() override {
    WizardPagesTest::SetUp();
    std::filesystem::create_directory(local / "sub");
    std::filesystem::create_directory(share / "remote");
  }
  void TearDown() override {
    outer.reset();
    WizardPagesTest::TearDown();
    drives.clear();
    manager.reset();
  }
  // The program's mount manager with a local letter F and a network share letter N.
  void mountDrives() {
    manager.emplace();
    drives.push_back(std::make_unique<filestest::FolderDrive>(u'F', local.path(), dk_local));
    drives.push_back(std::make_unique<filestest::FolderDrive>(u'N', share.path(), dk_share_dir));
  }
  // An item of the computer directory by its path, e.g. u"F:\\sub".
  std::unique_ptr<FXVFileBrowserItem> itemAt(const char16_t* folder, const char16_t* name) {
    const char16_t* rest = folder;
    std::unique_ptr<i_dir> dir = GetComputerDirectory()->open_path(&rest);
    EXPECT_NE(dir, nullptr) << std::u16string(folder).size();
    return std::make_unique<FXVFileBrowserItem>(dir.get(), FXUnicodeString::fromUtf16(name), false);
  }
  // A one-page wizard with the frame's flags.
  template <class Wizard = FXVSubwizardDialog>
  Wizard* makeWizard(uint32_t flags) {
    auto* made = new Wizard(owner, flags);
    FXVWizardItemInfo page;
    page.id = 0;
    page.caption = Text(u"Location");
    made->appendPage(page);
    wizard = made;
    return made;
  }

  vtest::TempDir local;
  vtest::TempDir share;
  std::optional<LinuxMountManager> manager;
  std::vector<std::unique_ptr<filestest::FolderDrive>> drives;
  std::unique_ptr<FXVWizardDialog> outer;
};

// The browser as built: places under the root in mode 1 (3 with flag 0x2), the tape drives under
// the root's special folder 138 in mode 1 unless flag 0x4, recorders filtered out (247), the
// archive filters and file type from the catalogue, selection mode 2, no current item.
TEST_F(SubwizardTest, TheLocationBrowserIsBuiltWithPlacesAndTapesAttached) {
  mountDrives();
  struct Case {
    uint32_t flags;
    uint32_t placeMode;
    bool tapes;
  };
  for (const Case& c :
       {Case{0, 1, true}, Case{0x2, 3, true}, Case{0x4, 1, false}, Case{0x6, 3, false}}) {
    SCOPED_TRACE(c.flags);
    std::unique_ptr<FXVSubwizardDialog> frame(new FXVSubwizardDialog(owner, c.flags));
    FXVSelectDriveBrowser* browser = frame->getLocationBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(frame->getPlaceBrowser(), nullptr);
    EXPECT_EQ(frame->getTapeBrowser() != nullptr, c.tapes);
    EXPECT_EQ(frame->getSubwizardFlags(), c.flags);

    std::vector<std::pair<FXVBrowser*, uint32_t>> attached;
    for (const auto& [key, entry] : browser->getDelegationMap())
      if (entry.browser != browser) attached.emplace_back(entry.browser, entry.flags);
    std::vector<std::pair<FXVBrowser*, uint32_t>> expected{{frame->getPlaceBrowser(), c.placeMode}};
    if (c.tapes) expected.emplace_back(frame->getTapeBrowser(), 1u);
    EXPECT_EQ(attached, expected);

    EXPECT_EQ(browser->getKindMask(), 247u);
    EXPECT_EQ(text16(browser->getHistorySection()), u"FileHistory");
    EXPECT_EQ(browser->getMode(), 2u);
    EXPECT_EQ(browser->getCurrentItem(), nullptr);
    ASSERT_EQ(browser->getFilters().size(), 2u);
    EXPECT_EQ(text16(browser->getFilters()[0].description), u"Image archives (*.vrk)");
    const FileType* archives = browser->findFileTypeByPattern(Text(u"*.vrk"));
    ASSERT_NE(archives, nullptr);
    EXPECT_EQ(archives->previewFactory, &makeBackupFilePreview);
    ASSERT_NE(archives->icon, nullptr);
    EXPECT_EQ(archives->icon->getWidth(), 16);
    EXPECT_EQ(archives->icon->getHeight(), 48);
    EXPECT_EQ(browser->getTarget(), frame.get());
    EXPECT_EQ(browser->getMessageId(), FXVSubwizardDialog::IdLocationChanged);
  }
}

// The second banner picture is the drawn "banner_url.png" from the resources.
TEST_F(SubwizardTest, TheFrameShowsTheLocationBanner) {
  wizardtest::CopyWizardArt(resources.path());
  std::unique_ptr<PictureWizard> frame(new PictureWizard(owner, 0x4));
  ASSERT_NE(frame->lowerSide(), nullptr);
  EXPECT_GT(frame->lowerSide()->getWidth(), 0);
}

// Without the program's mount manager there is no computer root, so no folder 138: no tape
// drives, and the frame still stands and goes with the other two browsers.
TEST_F(SubwizardTest, WithoutFolder138ThereAreNoTapeDrives) {
  ASSERT_EQ(GetComputerDirectory(), nullptr);
  std::unique_ptr<FXVSubwizardDialog> frame(new FXVSubwizardDialog(owner, 0));
  EXPECT_NE(frame->getLocationBrowser(), nullptr);
  EXPECT_NE(frame->getPlaceBrowser(), nullptr);
  EXPECT_EQ(frame->getTapeBrowser(), nullptr);
}

// The browser takes its recently used locations from the settings under "FileHistory".
TEST_F(SubwizardTest, TheHistoryComesFromTheSettings) {
  FXSettings* settings = app->getRegistry();
  settings->writeStringEntry(Text(u"FileHistory"), Text(u"0"), Text(u"F:\\last.vov"));
  settings->writeStringEntry(Text(u"FileHistory"), Text(u"1"), Text(u"N:\\older.vov"));
  std::unique_ptr<FXVSubwizardDialog> frame(new FXVSubwizardDialog(owner, 0x4));
  std::vector<std::u16string> history;
  for (const FXUnicodeString& path : frame->getLocationBrowser()->getHistory())
    history.push_back(text16(path));
  EXPECT_EQ(history, (std::vector<std::u16string>{u"F:\\last.vov", u"N:\\older.vov"}));
}

// The six tests for each kind of chosen location.
TEST_F(SubwizardTest, TheSixLocationTestsForEachKindOfLocation) {
  mountDrives();
  std::unique_ptr<FXVSubwizardDialog> frame(new FXVSubwizardDialog(owner, 0));
  FXVSelectDriveBrowser* browser = frame->getLocationBrowser();

  std::unique_ptr<FXVFileBrowserItem> folder = itemAt(u"F:\\", u"sub");
  std::unique_ptr<FXVFileBrowserItem> network = itemAt(u"N:\\", u"remote");
  // The computer root's own item: its folder is of kind 137.
  FXVFileBrowserItem computer(GetComputerDirectory());
  FXVBackupPlaceRoot place;
  backupmedia::RecorderInfo drive;
  const char device[] = "/dev/nst0";
  std::copy(std::begin(device), std::end(device), drive.device.begin());
  FXVTapeDevice tape(drive);

  struct Case {
    const char* name;
    const FXVBrowserItem* item;
    bool file, place, tape, network, notFile, placeOrTape;
  };
  const Case cases[] = {
      {"no item", nullptr, false, false, false, false, true, false},
      {"a folder", folder.get(), true, false, false, false, false, false},
      {"a network path", network.get(), true, false, false, true, false, false},
      {"kind 137", &computer, false, false, false, false, true, false},
      {"a place", &place, false, true, false, false, true, true},
      {"a tape", &tape, false, false, true, false, true, true},
  };
  ASSERT_EQ(computer.mediaKind(), dk_default);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    browser->setCurrentItem(c.item, false);
    EXPECT_EQ(frame->isFileLocation(), c.file);
    EXPECT_EQ(frame->isBackupPlace(), c.place);
    EXPECT_EQ(frame->isTapeDrive(), c.tape);
    EXPECT_EQ(frame->isNetworkLocation(), c.network);
    EXPECT_EQ(frame->isNotFileLocation(), c.notFile);
    EXPECT_EQ(frame->isPlaceOrTape(), c.placeOrTape);
  }
}

// Without help the frame has style 0xE0720000 and no help button; with help 0xF2720000 and one.
// Flag 0x1 adds the nested bit in both cases.
TEST_F(SubwizardTest, TheFrameStyleFollowsHelpAndTheNestedFlag) {
  outer = std::make_unique<wizardtest::NoticeWizard>(owner);
  for (bool help : {false, true}) {
    SCOPED_TRACE(help);
    if (help) app->setHelp(Text(u"index"), [](const FXVHelpRequest&) { return true; });
    const uint32_t style = help ? 0xF2720000u : 0xE0720000u;
    std::unique_ptr<FXVSubwizardDialog> alone(new FXVSubwizardDialog(owner, 0));
    EXPECT_EQ(alone->getOptions() & 0xFFFF0000u, style);
    EXPECT_EQ(alone->getHelpButton() != nullptr, help);
    EXPECT_FALSE(alone->isNestedWizard());
    std::unique_ptr<FXVSubwizardDialog> nested(new FXVSubwizardDialog(outer.get(), 0x1));
    EXPECT_EQ(nested->getOptions() & 0xFFFF0000u, style | 0x8000000u);
    EXPECT_EQ(nested->getParentWizard(), outer.get());
  }
}

// Alone, the frame runs its own pages modally: Next through both pages finishes with 1.
TEST_F(SubwizardTest, AloneTheFrameRunsItsPagesModally) {
  auto* frame = makeWizard(0x4);
  FXVWizardItemInfo second;
  second.id = 1;
  frame->appendPage(second);
  std::vector<int32_t> seen;
  std::vector<msgtest::Step> steps = {[&](FXWindow&) {
                                        seen.push_back(frame->getCurrentPageId());
                                        mouseClick(frame->getNextButton());
                                      },
                                      [&](FXWindow&) {
                                        seen.push_back(frame->getCurrentPageId());
                                        mouseClick(frame->getNextButton());
                                      }};
  script(std::move(steps));
  EXPECT_EQ(frame->execute(kCentred), 1);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(frame->getCurrentPageId(), FXVWizardDialog::AfterLast);
}

// Nested, the frame's pages show one by one in the outer wizard's frame as its kind-2 page: the
// outer wizard's buttons drive it, and the outer wizard goes on past it.
TEST_F(SubwizardTest, NestedTheFramesPagesShowInsideTheOuterWizard) {
  auto* host = new wizardtest::NoticeWizard(owner);
  wizard = host;
  auto* inner = new FXVSubwizardDialog(host, 0x1 | 0x4);
  for (int32_t id : {0, 1}) {
    FXVWizardItemInfo page;
    page.id = id;
    inner->appendPage(page);
  }
  FXVWizardItemInfo first;
  first.id = 0;
  host->appendPage(first);
  FXVWizardItemInfo nestedPage;
  nestedPage.id = 1;
  nestedPage.kind = FXVWizardItemInfo::KindNested;
  nestedPage.nestedWizard = inner;
  host->appendPage(nestedPage);
  FXVWizardItemInfo last;
  last.id = 2;
  host->appendPage(last);
  wizardtest::ShowAtCorner(*host);

  struct Step {
    int32_t outerPage;
    int32_t innerPage;
    bool innerActive;
  };
  const Step walk[] = {{0, -1, false}, {1, 0, true}, {1, 1, true}, {2, INT_MAX, false}};
  for (const Step& s : walk) {
    SCOPED_TRACE(std::to_string(s.outerPage) + "/" + std::to_string(s.innerPage));
    EXPECT_EQ(host->getCurrentPageId(), s.outerPage);
    EXPECT_EQ(inner->getCurrentPageId(), s.innerPage);
    EXPECT_EQ(host->getActiveWizard() == inner, s.innerActive);
    // The nested frame has no buttons of its own: it uses the outer wizard's.
    EXPECT_EQ(inner->getNextButton(), host->getNextButton());
    if (s.outerPage < 2) clickAndTurn(host->getNextButton());
  }
  // Back from the outer page after it resumes at the nested frame's last page.
  clickAndTurn(host->getBackButton());
  EXPECT_EQ(host->getCurrentPageId(), 1);
  EXPECT_EQ(inner->getCurrentPageId(), 1);
  // The nested pages' windows are the outer wizard's: they go with its window, before the frame.
  host->destroy();
  delete inner;
}

// The location browser's notices carry id 20076, inside the pages' range 10076..20076: a
// subclass's own entry for it wins over the range, and page notices still reach onPageChange.
// Without such an entry the notice falls in the range like any page's.
TEST_F(SubwizardTest, TheSubclassEntryForTheLocationNoticeWinsOverThePageRange) {
  mountDrives();
  std::unique_ptr<FXVFileBrowserItem> folder = itemAt(u"F:\\", u"sub");
  FXVBackupPlaceRoot place;

  auto* routing = makeWizard<RoutingWizard>(0x4);
  start(routing);
  routing->getLocationBrowser()->setCurrentItem(folder.get(), true);
  routing->getLocationBrowser()->setCurrentItem(&place, true);
  routing->handle(nullptr, fxsel(MsgChanged, FXVWizardPage::MessageIdBase + 1), nullptr);
  EXPECT_EQ(routing->locationNotices, 2);
  EXPECT_EQ(routing->pageNotices, 1);
  delete wizard;
  wizard = nullptr;

  auto* plain = makeWizard<PlainWizard>(0x4);
  start(plain);
  plain->getLocationBrowser()->setCurrentItem(folder.get(), true);
  EXPECT_EQ(plain->pageNotices, 1);
}

// The source browser: disks, volume containers, volumes and partitions can be ticked, the other
// kinds stay disabled; unallocated space and kind-8 regions are hidden; check marks are the pick
// set; a processor with the properties operation; notices under id 20077.
TEST_F(SubwizardTest, TheSourceBrowserOffersDisksAndPartitionsToTick) {
  std::unique_ptr<FXVDaSubwizardDialog> frame(new FXVDaSubwizardDialog(owner, 0x4));
  FXVDaBrowser* source = frame->getSourceBrowser();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->getDisabledKinds(), (std::set<int32_t>{1, 3, 4, 6, 7, 8, 9}));
  for (int32_t kind : {9, 8, 4}) EXPECT_EQ(source->getHiddenKinds().count(kind), 1u) << kind;
  EXPECT_EQ(source->getHiddenKinds().count(5), 0u);
  EXPECT_EQ(source->getMode(), 18u);
  EXPECT_EQ(source->getActivationSet(), FXVBrowser::SetChecked);
  EXPECT_EQ(source->getTarget(), frame.get());
  EXPECT_EQ(source->getMessageId(), FXVSubwizardDialog::IdSourceChanged);
  auto* processor = dynamic_cast<FXVDaProcessor*>(source->getProcessor());
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->getBrowser(), source);
  EXPECT_NE(frame->getLocationBrowser(), nullptr);
}

}  // namespace VELMORA_TEST_FILE
