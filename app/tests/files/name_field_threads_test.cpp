// The file-name field with its find and completion workers over a real folder, over a slow share
// that holds its workers at a gate, and over FAT and NTFS volumes reached as drive letters. Runs
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/files/file_name_field.h"
#include "app/tests/files/files_fixture.h"
#include "app/tests/files/name_field_fixture.h"
#include "appframe/tests/quiet_progress_display.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/text/catalogue_text.h"

namespace VELMORA_TEST_FILE {

using nametest::Text;
using nametest::Text16;

// The texts of the busy state's progress.
class ProgressTexts : public QuietProgressDisplay {
 public:
  void setText(const Processor::String& text) override { texts.push_back(text); }
  std::vector<Processor::String> texts;
};

class NameFieldTest : public nametest::FileBrowserTest {
 protected:
  void SetUp() override {
    FileBrowserTest::SetUp();
    std::vector<std::string> tree = {"backup.vov", "notes.txt", "sub/", "sub/inner.vov",
                                     "few/abc.txt", "few/Abd.txt", "few/ABD.TXT", "few/xyz.txt"};
    for (int i = 0; i < 16; ++i) tree.push_back("many/f" + std::to_string(100 + i) + ".txt");
    tree.push_back("fifteen/");
    for (int i = 0; i < 15; ++i) tree.push_back("fifteen/g" + std::to_string(100 + i) + ".txt");
    nametest::MakeTree(folder.path(), tree);
  }
  void makeField(i_dir* dir, uint32_t options = 0) {
    browser = makeBrowser(dir);
    field = new FXVFileNameField(shell, browser, options, 0, 0, 300, 24, 2, 2, 2, 2);
    field->create();
    settle();
  }
  // What the text field sends while the user types: its text as the data.
  void type(const char16_t* text) {
    field->setText(Text(text));
    field->handle(field->getTextField(), fxsel(MsgChanged, FXComboBox::IdTextField),
                  const_cast<char16_t*>(text));
  }
  // Types, lets the typing pause, and waits for the find's result.
  bool typeAndFind(const char16_t* text) {
    type(text);
    advanceMs(100);
    return runUntil([&] { return !field->isDirty(); });
  }
  // Completion ran to its end: the list is up, or it closed and the task is gone.
  bool completionSettled() {
    return runUntil([&] { return field->isPaneShown() || field->completionTask() == nullptr; });
  }
  // The user closes the drop-down list.
  void closeList() {
    field->getArrowButton()->handle(field, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
    ASSERT_FALSE(field->isPaneShown());
  }
  std::u16string currentName() {
    const FXVBrowserItem* current = browser->getCurrentItem();
    return current != nullptr ? Text16(current->getName()) : u"<none>";
  }
  std::u16string locationPath() { return Text16(browser->getLocation()->getPath()); }
  std::vector<std::u16string> listTexts() {
    std::vector<std::u16string> all;
    for (int32_t i = 0; i < field->getNumItems(); ++i) all.push_back(Text16(field->getItemText(i)));
    return all;
  }
  std::u16string path16(const std::string& relative) {
    const std::string full = folder / relative;
    return std::u16string(full.begin(), full.end());
  }

  nametest::TestBrowser* browser = nullptr;
  FXVFileNameField* field = nullptr;
};

TEST_F(NameFieldTest, ATrailingSeparatorMovesTheLocationAndNamesNoFile) {
  makeField(folderDir.get());
  ASSERT_TRUE(typeAndFind(u"sub/"));
  EXPECT_EQ(locationPath(), path16("sub/"));
  EXPECT_EQ(currentName(), u"sub");
  const auto* current = dynamic_cast<const FXVFileBrowserItem*>(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->isContainer());
  EXPECT_NE(current->getFlags() & FXVFileBrowserItem::FlagTypedLocation, 0u);
  EXPECT_EQ(Text16(field->getText()), u"sub/");
}

TEST_F(NameFieldTest, TheFilterExtensionCompletesABareName) {
  makeField(folderDir.get());
  browser->setFilters(Text(u"Archives (*.vov)\nAll files (*)"));
  const struct {
    const char16_t* typed;
    const char16_t* current;
    bool exists;
  } cases[] = {{u"backup", u"backup.vov", true},
               {u"fresh", u"fresh.vov", false},
               {u"notes.txt", u"notes.txt", true},
               {u"sub/inner", u"inner.vov", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Text16(Text(c.typed)).size());
    ASSERT_TRUE(typeAndFind(c.typed));
    EXPECT_EQ(currentName(), c.current);
    const auto* current = dynamic_cast<const FXVFileBrowserItem*>(browser->getCurrentItem());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->exists(), c.exists);
    EXPECT_TRUE(browser->isSelected(current));
    EXPECT_TRUE(browser->isRemembered(current));
  }
}

TEST_F(NameFieldTest, CompletionOffersFewMatchesOnceEachAndNoneForMany) {
  makeField(folderDir.get(), FXVFileNameField::CompleteAfterFind);
  ASSERT_TRUE(typeAndFind(u"few/a"));
  ASSERT_TRUE(completionSettled());
  EXPECT_TRUE(field->isPaneShown());
  EXPECT_EQ(field->getListState(), FXVFileNameField::ListCompletions);
  // "Abd.txt" and "ABD.TXT" are one candidate, as the folder lists the first of them.
  const std::vector<std::u16string> offered = listTexts();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], u"few/abc.txt");
  EXPECT_TRUE(offered[1] == u"few/Abd.txt" || offered[1] == u"few/ABD.TXT");

  const struct {
    const char16_t* typed;
    const char* why;
  } closed[] = {{u"many/f", "sixteen matches"},
                {u"fifteen/g", "fifteen matches"},
                {u"few/xyz.txt", "one match, the text itself"},
                {u"few/q", "no match and no history"}};
  for (const auto& c : closed) {
    SCOPED_TRACE(c.why);
    closeList();
    ASSERT_TRUE(typeAndFind(c.typed));
    ASSERT_TRUE(completionSettled());
    EXPECT_FALSE(field->isPaneShown());
    EXPECT_EQ(field->getListState(), FXVFileNameField::ListHistory);
  }
}

// A completion that ends without a list (no match here) closes the list while the user types:
// the caret stays where the typing left it and nothing is selected, so the next key adds to the
// text instead of replacing it.
TEST_F(NameFieldTest, ACompletionWithoutAListKeepsTheTypedTextUnselected) {
  makeField(folderDir.get(), FXVFileNameField::CompleteAfterFind);
  FXTextField* text = field->getTextField();
  // The field holds the keyboard focus, as the user's click gives it.
  text->setFocus();
  field->handle(field, fxsel(MsgFocusIn, 0), nullptr);
  ASSERT_TRUE(field->hasFocus());
  for (const char16_t* typed : {u"few/q", u"few/qu"}) {
    type(typed);
    const int32_t end = text->getText().length();
    text->setCursorPos(end);
    text->placeAnchor(end);
    advanceMs(100);
    ASSERT_TRUE(runUntil([&] { return !field->isDirty(); }));
    ASSERT_TRUE(completionSettled());
    EXPECT_FALSE(field->isPaneShown());
    EXPECT_EQ(text->getCursorPos(), end);
    EXPECT_EQ(text->getAnchorPos(), end) << "the typed text came back selected";
  }
}

TEST_F(NameFieldTest, ChoosingElsewhereShowsTheFullPathAndClearingMovesToItsFolder) {
  makeField(folderDir.get());
  auto at = folderDir->iterate_at(u"backup.vov");
  std::unique_ptr<i_dir> sub = folderDir->open_dir(u"sub");
  browser->setLocationDir(sub.get(), false);
  browser->setCurrentEntry(folderDir.get(), at.get(), true);
  settle();
  EXPECT_EQ(Text16(field->getText()), path16("backup.vov"));
  type(u"");
  EXPECT_EQ(locationPath(), path16(""));
}

TEST_F(NameFieldTest, AcceptResolvesUnappliedTextAtOnceUnderTheBusyText) {
  makeField(folderDir.get());
  browser->setFilters(Text(u"Archives (*.vov)"));
  ProgressTexts progress;
  app->addProgressListener(&progress);
  type(u"backup");
  EXPECT_TRUE(field->isDirty());
  browser->refresh();
  app->removeProgressListener(&progress);
  EXPECT_FALSE(field->isDirty());
  EXPECT_EQ(currentName(), u"backup.vov");
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_TRUE(progress.texts[0] == fxcataloguetext(361).unicodeString());
  // The timers it left behind find nothing more to do.
  advanceMs(1000);
  settle();
  EXPECT_EQ(currentName(), u"backup.vov");
}

class SlowShareTest : public NameFieldTest {
 protected:
  void SetUp() override {
    NameFieldTest::SetUp();
    controls = std::make_shared<nametest::DirControls>();
    share = std::make_unique<nametest::ControlledDir>(std::make_unique<posix_dir>(folder.path()),
                                                      controls);
  }
  void TearDown() override {
    controls->open();
    NameFieldTest::TearDown();
  }
  // A field over the share, its text typed while the share is closed: the find's worker then
  // waits at the gate.
  void startAFindHeldAtTheShare() {
    makeField(share.get());
    controls->close();
    type(u"sub/inner.vov");
    advanceMs(100);
    settle();
  }
  std::shared_ptr<nametest::DirControls> controls;
  std::unique_ptr<nametest::ControlledDir> share;
};

// The find waits on the share longer than a second: the typed text stands in for the item
// first, by name alone, and the find's answer replaces it.
TEST_F(SlowShareTest, TheProvisionalItemComesFirstAndTheFindReplacesIt) {
  startAFindHeldAtTheShare();
  ASSERT_TRUE(controls->awaitWaiter());
  advanceMs(1000);
  settle();
  EXPECT_EQ(currentName(), u"sub/inner.vov");
  controls->open();
  ASSERT_TRUE(runUntil([&] { return currentName() == u"inner.vov"; }));
  EXPECT_EQ(locationPath(), path16(""));
}

TEST_F(SlowShareTest, ClosingDuringAFindDropsItsResult) {
  startAFindHeldAtTheShare();
  ASSERT_TRUE(controls->awaitWaiter());
  delete field;
  field = nullptr;
  controls->open();
  ASSERT_TRUE(controls->awaitFinished(1));
  // The worker lets the browser go before it would post.
  browsers.clear();
  browser->Release();
  ASSERT_TRUE(browser->awaitGone());
  settle();
  EXPECT_EQ(browser->getCurrentItem(), nullptr);
  delete browser;
}

// The field over the computer directory, with a FAT or NTFS image behind drive letter F: names
// keep the case the volume gives them and are found whatever the case typed.
class VolumeFieldTest : public NameFieldTest,
                        public ::testing::WithParamInterface<filestest::Volume> {
 protected:
  void SetUp() override {
    NameFieldTest::SetUp();
    manager.emplace();
    const std::string image = filestest::MakeFilledImage(
        images, GetParam(), {"sub"}, {"Backup.VOV", "A long file name.txt", "sub/inner.vov"});
    if (image.empty()) GTEST_SKIP() << "mkfs, mtools or fsdrv failed or missing";
    drive.emplace(u'F', image);
    ASSERT_TRUE(drive->mounted());
  }
  void TearDown() override {
    NameFieldTest::TearDown();
    drive.reset();
    manager.reset();
  }
  // The field over the computer directory, moved to the drive's root by typing.
  void makeFieldOnTheDrive(uint32_t options = 0) {
    makeField(manager->GetRootDirectory(), options);
    ASSERT_TRUE(typeAndFind(u"F:\\"));
    ASSERT_EQ(locationPath(), u"F:\\");
  }

  vtest::TempDir images;
  std::optional<filestest::LetterManager> manager;
  std::optional<filestest::VolumeDrive> drive;
};

TEST_P(VolumeFieldTest, ATrailingSeparatorMovesTheLocationIntoTheVolumesFolder) {
  makeFieldOnTheDrive();
  ASSERT_TRUE(typeAndFind(u"sub/"));
  EXPECT_EQ(locationPath(), u"F:\\sub\\");
  EXPECT_EQ(currentName(), u"sub");
  const auto* current = dynamic_cast<const FXVFileBrowserItem*>(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->isContainer());
  EXPECT_EQ(Text16(field->getText()), u"sub/");
}

TEST_P(VolumeFieldTest, TheFilterExtensionFindsTheEntryWrittenInOtherCase) {
  makeFieldOnTheDrive();
  browser->setFilters(Text(u"Archives (*.vov)\nAll files (*)"));
  ASSERT_TRUE(typeAndFind(u"backup"));
  EXPECT_EQ(currentName(), u"Backup.VOV");
  const auto* current = dynamic_cast<const FXVFileBrowserItem*>(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->exists());
  EXPECT_TRUE(browser->isSelected(current));
  EXPECT_EQ(Text16(current->description()), u"F:\\Backup.VOV");
}

TEST_P(VolumeFieldTest, CompletionOpensForAPrefixAndNotForTheOneExactMatch) {
  makeFieldOnTheDrive(FXVFileNameField::CompleteAfterFind);
  closeList();
  ASSERT_TRUE(typeAndFind(u"a lo"));
  ASSERT_TRUE(completionSettled());
  EXPECT_TRUE(field->isPaneShown());
  EXPECT_EQ(listTexts(), std::vector<std::u16string>{u"A long file name.txt"});
  closeList();
  // The one entry differs from the text only in case.
  ASSERT_TRUE(typeAndFind(u"backup.vov"));
  ASSERT_TRUE(completionSettled());
  EXPECT_FALSE(field->isPaneShown());
  EXPECT_EQ(field->getListState(), FXVFileNameField::ListHistory);
  EXPECT_EQ(currentName(), u"Backup.VOV");
}

INSTANTIATE_TEST_SUITE_P(Drivers, VolumeFieldTest, ::testing::ValuesIn(filestest::TestVolumes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace VELMORA_TEST_FILE
