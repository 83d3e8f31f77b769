// The file selector in its dialog over a folder of the test's own: proposed names, the accept
// button's state, the final checks and the modal answer, new folders and deletion, the settings
// it leaves, and the computer directory where no folder can be made. The user acts through the
// input queue while the dialogs run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "app/files/file_dialog.h"
#include "app/files/file_name_field.h"
#include "app/files/file_selector.h"
#include "app/tests/files/files_fixture.h"
#include "app/tests/files/name_field_fixture.h"
#include "appframe/shell/explorer_button.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/controls/label.h"
#include "toolkit/io/registry.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/richtext/text_view.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using nametest::Text;
using nametest::Text16;

constexpr uint32_t kSave = 0x67e;
constexpr uint32_t kOpen = 0x60c;
// Accept and cancel reports with the final checks, the overwrite question, no must-exist.
constexpr uint32_t kCheckedSave = 0x616;
// Placement of the program's one caller: centred on the screen.
constexpr uint32_t kPlacement = 5;

// The texts of every plain label below the window, one after the other.
std::u16string labelTexts(FXWindow* window) {
  std::u16string all;
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
    if (std::strcmp(child->getClassName(), "FXLabel") == 0)
      all += Text16(static_cast<FXLabel*>(child)->getText()) + u"\n";
    all += labelTexts(child);
  }
  return all;
}

class SelectorTest : public msgtest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    folderDir = std::make_unique<posix_dir>(folder.path());
  }
  void TearDown() override {
    closeDialog();
    for (nametest::TestBrowser* browser : browsers) {
      browser->Release();
      EXPECT_TRUE(browser->awaitGone());
      delete browser;
    }
    folderDir.reset();
    MessageTest::TearDown();
  }

  FXVFileBrowser* makeBrowser() {
    auto* browser = new nametest::TestBrowser(folderDir.get(), &*app);
    browsers.push_back(browser);
    return browser;
  }
  // A created dialog over a browser of the folder (none: the selector's own).
  FXVFileDialog& open(uint32_t style, FXVFileBrowser* browser) {
    dialog = new FXVFileDialog(owner, style, browser, FXUnicodeString(), 0);
    dialog->create();
    return *dialog;
  }
  FXVFileDialog& openOverFolder(uint32_t style) { return open(style, makeBrowser()); }
  void closeDialog() {
    delete dialog;
    dialog = nullptr;
  }
  FXVFileSelector& selector() { return *dialog->getSelector(); }
  FXVFileBrowser& browser() { return *selector().getBrowser(); }
  std::u16string currentName() {
    const FXVFileBrowserItem* item = browser().currentFileItem();
    return item != nullptr ? Text16(item->text()) : u"(none)";
  }
  // The dialog's modal answer while the script acts on it and the boxes it opens; every message
  // box's text is kept.
  int32_t run(std::vector<msgtest::Step> steps) {
    script(std::move(steps));
    const int32_t answer = dialog->execute(kPlacement);
    boxScript.steps.clear();
    return answer;
  }
  // A step that keeps the shown message box's text and answers it with the key.
  msgtest::Step answerBox(int keysym) {
    return [this, keysym](FXWindow& box) {
      auto* view = static_cast<FXVTextView*>(msgtest::findChild(&box, "FXVTextView"));
      boxTexts.push_back(view != nullptr ? Text16(view->getLayout()->getText()) : u"(no text)");
      key(keysym);
    };
  }
  msgtest::Step clickButton(FXWindow* button) {
    return [button](FXWindow&) { mouseClick(button); };
  }
  FXWindow* explorerButton(int index) {
    FXWindow* first = msgtest::findChild(&selector(), "FXVExplorerButton");
    return index == 0 ? first : first->getNext();
  }
  FXButton* cancelButton() {
    return static_cast<FXButton*>(selector().getAcceptButton()->getNext());
  }
  std::u16string pathOf(const std::string& name) const {
    const std::string local = folder / name;
    return std::u16string(local.begin(), local.end());
  }

  vtest::TempDir folder;
  std::unique_ptr<posix_dir> folderDir;
  std::vector<nametest::TestBrowser*> browsers;
  FXVFileDialog* dialog = nullptr;
  std::vector<std::u16string> boxTexts;
  std::u16string proposed;
};

TEST_F(SelectorTest, SaveDialogProposesTheFirstFreeUntitledName) {
  nametest::MakeTree(folder.path(), {"untitled", "untitled(1)", "untitled(3)"});
  openOverFolder(kSave);
  EXPECT_EQ(currentName(), u"untitled(2)");
  EXPECT_FALSE(browser().currentFileItem()->exists());
  // A default name of the caller's gives its own sequence.
  closeDialog();
  nametest::MakeTree(folder.path(), {"disk.vov"});
  auto& second = openOverFolder(kOpen);
  second.setDefaultName(Text(u"disk.vov"));
  selector().handle(nullptr, fxsel(MsgCommand, FXVFileSelector::ID_NEW_FILE), nullptr);
  EXPECT_EQ(currentName(), u"disk.vov(1)");
}

// The wizard's file page hands a folder (the location moves there) or a name of its own (kept
// while no entry has it), with a suffix after the number.
TEST_F(SelectorTest, UniqueNamesFollowAGivenFolderOrKeepAFreeName) {
  nametest::MakeTree(folder.path(), {"sub/image.vov", "sub/image(1).vov"});
  openOverFolder(kOpen);
  std::unique_ptr<FXVFileBrowserItem> made(selector().makeUniqueItem(
      Text(u"image"), Text(u".vov"), new FXVFileBrowserItem(folderDir.get(), Text(u"sub"), false)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Text16(made->text()), u"image(2).vov");
  EXPECT_EQ(Text16(browser().getLocation()->getPath()), pathOf("sub/"));
  posix_dir sub(folder / "sub");
  made.reset(selector().makeUniqueItem(Text(u"image"), Text(u".vov"),
                                       new FXVFileBrowserItem(&sub, Text(u"mine.vov"), false)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Text16(made->text()), u"mine.vov");
}

TEST_F(SelectorTest, AnUnlistableLocationGetsThePlainNameUnchecked) {
  nametest::MakeTree(folder.path(), {"untitled"});
  FXVFileBrowser* made = makeBrowser();
  made->setItemState(FXVBrowser::SetUnlistable, made->getLocation(), true, false);
  open(kSave, made);
  EXPECT_EQ(currentName(), u"untitled");
}

TEST_F(SelectorTest, AcceptButtonFollowsExistenceAndFolders) {
  nametest::MakeTree(folder.path(), {"here.vov", "sub/"});
  const struct {
    uint32_t style;
    const char* chosen;
    bool enabled;
  } cases[] = {
      {kOpen, "here.vov", true},          {kOpen, "missing.vov", false},
      {kOpen, "sub", false},              {kOpen & ~0x8u, "missing.vov", true},
      {kOpen | 0x100, "sub", true},       {kOpen & ~0x8u, "sub", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + c.chosen);
    auto& shown = openOverFolder(c.style);
    shown.setFileName(Text(pathOf(c.chosen).c_str()));
    EXPECT_EQ(currentName(), std::u16string(c.chosen, c.chosen + std::strlen(c.chosen)));
    EXPECT_EQ(selector().getAcceptButton()->isEnabled(), c.enabled);
    closeDialog();
  }
}

// With the final check a folder is refused with a box and the dialog stays; cancel answers 0.
TEST_F(SelectorTest, AFolderIsRefusedAndTheDialogStaysOpen) {
  nametest::MakeTree(folder.path(), {"sub/"});
  auto& shown = openOverFolder(kCheckedSave | 0x100);
  shown.setFileName(Text(pathOf("sub").c_str()));
  ASSERT_TRUE(selector().getAcceptButton()->isEnabled());
  const int32_t answer = run({clickButton(selector().getAcceptButton()),
                              answerBox(msgtest::kReturn), clickButton(cancelButton())});
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(boxTexts.size(), 1u);
  EXPECT_EQ(boxTexts[0], Text16(fxcataloguetext(792)));
  EXPECT_TRUE(browser().getHistory().empty());
}

// An existing file: "no" to the overwrite question keeps the dialog open, "yes" ends it with 1,
// and only then does the path reach the history.
TEST_F(SelectorTest, TheDialogAnswersOneOnlyAfterTheChecksPass) {
  nametest::MakeTree(folder.path(), {"backup.vov"});
  auto& shown = openOverFolder(kCheckedSave);
  shown.setFileName(Text(pathOf("backup.vov").c_str()));
  const int32_t answer =
      run({clickButton(selector().getAcceptButton()), answerBox(msgtest::kEscape),
           [this](FXWindow&) { EXPECT_TRUE(browser().getHistory().empty()); },
           clickButton(selector().getAcceptButton()), answerBox(msgtest::kReturn)});
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(boxTexts.size(), 2u);
  EXPECT_EQ(Text16(shown.getFileName()), pathOf("backup.vov"));
  ASSERT_EQ(browser().getHistory().size(), 1u);
  EXPECT_EQ(Text16(browser().getHistory().front()), pathOf("backup.vov"));
  EXPECT_EQ(vtest::ReadFileBytes(folder / "backup.vov"), "backup.vov");
}

// A name typed but not yet applied (its find waits on the clock) is what the accept checks.
// The folder shown is current until then, so the accept button is still disabled.
TEST_F(SelectorTest, AcceptAppliesTheTypedNameFirst) {
  nametest::MakeTree(folder.path(), {"backup.vov"});
  auto& shown = openOverFolder(kCheckedSave);
  const int32_t answer = run({[this](FXWindow&) {
                                selector().getNameField()->getTextField()->setFocus();
                                for (char unit : std::string("typed.vov")) key(unit);
                              },
                              // What the default button's Return sends.
                              [this](FXWindow&) {
                                EXPECT_TRUE(selector().getNameField()->isDirty());
                                selector().handle(selector().getAcceptButton(),
                                                  fxsel(MsgCommand, FXVFileSelector::ID_ACCEPT),
                                                  nullptr);
                              },
                              clickButton(cancelButton())});
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(boxTexts.empty());
  EXPECT_EQ(Text16(shown.getFileName()), pathOf("typed.vov"));
  EXPECT_FALSE(std::filesystem::exists(folder / "typed.vov"));
}

TEST_F(SelectorTest, NewFolderIsMadeAndSelected) {
  nametest::MakeTree(folder.path(), {"New Folder/"});
  openOverFolder(kSave);
  run({clickButton(explorerButton(1)),
       [this](FXWindow& box) {
         auto* field = static_cast<FXTextField*>(msgtest::findChild(&box, "FXTextField"));
         proposed = Text16(field->getText());
         field->setText(Text(u"made"));
         key(msgtest::kReturn);
       },
       clickButton(cancelButton())});
  EXPECT_EQ(proposed, Text16(fxcataloguetext(1612)) + u"(1)");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "made"));
  ASSERT_NE(browser().getLocation(), nullptr);
  EXPECT_EQ(Text16(browser().getLocation()->getPath()), pathOf("made/"));
  EXPECT_EQ(Text16(browser().getCurrentItem()->getPath()), pathOf("made/"));
}

// Only a name of one new entry is made; the refusal shows the name as typed, markup and all.
TEST_F(SelectorTest, NewFolderRefusesNamesOfOtherEntries) {
  openOverFolder(kSave);
  for (const char16_t* name : {u"a/b", u"", u".", u"..", u"../escape", u"<b>/</b>", u"<b>x"}) {
    SCOPED_TRACE(std::u16string(name).size());
    boxTexts.clear();
    const bool refused = std::u16string_view(name) != u"<b>x";
    std::vector<msgtest::Step> steps{[name](FXWindow& box) {
      static_cast<FXTextField*>(msgtest::findChild(&box, "FXTextField"))->setText(Text(name));
      key(msgtest::kReturn);
    }};
    if (refused) steps.push_back(answerBox(msgtest::kReturn));
    script(std::move(steps));
    const int32_t answer = selector().handle(explorerButton(1), fxsel(MsgCommand, 65), nullptr);
    boxScript.steps.clear();
    EXPECT_EQ(answer, refused ? 0 : 1);
    ASSERT_EQ(boxTexts.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_NE(boxTexts[0].find(u" " + std::u16string(name) + u" "), std::u16string::npos)
          << std::string(boxTexts[0].begin(), boxTexts[0].end());
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "a"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/../escape"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "<b>x"));
}

TEST_F(SelectorTest, DeleteAsksThenRemoves) {
  nametest::MakeTree(folder.path(), {"victim.vov", "keep.vov"});
  auto& shown = openOverFolder(kSave);
  shown.setFileName(Text(pathOf("victim.vov").c_str()));
  FXWindow* deleteButton = explorerButton(0);
  std::u16string question;
  bool enabledBefore = false;
  run({[&](FXWindow&) {
         enabledBefore = deleteButton->isEnabled();
         mouseClick(deleteButton);
       },
       [&question](FXWindow& box) {
         question = labelTexts(&box);
         key(msgtest::kEscape);
       },
       [this](FXWindow&) { EXPECT_TRUE(std::filesystem::exists(folder / "victim.vov")); },
       clickButton(deleteButton), [](FXWindow&) { key(msgtest::kReturn); },
       clickButton(cancelButton())});
  EXPECT_TRUE(enabledBefore);
  EXPECT_NE(question.find(u"victim.vov"), std::u16string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "victim.vov"));
  EXPECT_TRUE(std::filesystem::exists(folder / "keep.vov"));
  EXPECT_EQ(currentName(), u"victim.vov");
  EXPECT_FALSE(browser().currentFileItem()->exists());
  // The button's update now asks to be disabled.
  nametest::Recorder button;
  selector().handle(&button, fxsel(MsgUpdate, FXVFileSelector::ID_DELETE), nullptr);
  ASSERT_EQ(button.messages.size(), 1u);
  EXPECT_EQ(button.messages[0].id, 7u);
}

// Deleting a link removes the link, never the file it points to.
TEST_F(SelectorTest, DeletingALinkKeepsItsTarget) {
  nametest::MakeTree(folder.path(), {"sub/target.vov"});
  std::filesystem::create_symlink("sub/target.vov", folder / "link.vov");
  auto& shown = openOverFolder(kSave);
  shown.setFileName(Text(pathOf("link.vov").c_str()));
  script({[](FXWindow&) { key(msgtest::kReturn); }});
  EXPECT_EQ(selector().handle(nullptr, fxsel(MsgCommand, FXVFileSelector::ID_DELETE), nullptr), 1);
  boxScript.steps.clear();
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.vov"));
  EXPECT_EQ(vtest::ReadFileBytes(folder / "sub/target.vov"), "sub/target.vov");
}

// The browser's target is the selector's while the dialog lives and its owner's again after;
// the owner hears of every change meanwhile.
TEST_F(SelectorTest, BrowserTargetIsTakenOverAndGivenBack) {
  nametest::Recorder owner;
  FXVFileBrowser* made = makeBrowser();
  made->setTarget(&owner, 77);
  nametest::MakeTree(folder.path(), {"a.vov"});
  auto& shown = open(kOpen, made);
  EXPECT_EQ(made->getTarget(), &selector());
  EXPECT_EQ(made->getMessageId(), uint32_t(FXVFileSelector::ID_BROWSER));
  owner.messages.clear();
  shown.setFileName(Text(pathOf("a.vov").c_str()));
  ASSERT_FALSE(owner.messages.empty());
  EXPECT_EQ(owner.messages.back().type, uint32_t(MsgChanged));
  EXPECT_EQ(owner.messages.back().id, 77u);
  closeDialog();
  EXPECT_EQ(made->getTarget(), &owner);
  EXPECT_EQ(made->getMessageId(), 77u);
}

TEST_F(SelectorTest, SettingsAreKeptUnderTheirNames) {
  nametest::MakeTree(folder.path(), {"sub/"});
  FXVFileBrowser* made = makeBrowser();
  open(kSave, made);
  made->setLocationPath(Text(pathOf("sub").c_str()), true);
  run({clickButton(cancelButton())});
  closeDialog();
  // Section and key names are kept without regard to case.
  std::string settings = settingsText();
  for (char& c : settings) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* section : {"[SETTINGS]", "[FILEDIALOG]", "[FILESELECTOR]", "[SPLITTER]",
                              "[TREELISTFRAME]", "[PREVIEWFRAME]"})
    EXPECT_NE(settings.find(section), std::string::npos) << section << "\n" << settings;
  std::string work = "WORKDIRECTORY=" + folder.path() + "/sub";
  for (char& c : work) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(settings.find(work), std::string::npos) << settings;
  // The next selector starts where this one ended.
  open(kOpen, makeBrowser());
  EXPECT_EQ(Text16(browser().getLocation()->getPath()), pathOf("sub/"));
}

// On the computer directory (kind 138) new entries are offered but cannot be made there.
class ComputerSelectorTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    manager.emplace();
    drive.emplace(u'C', folder.path());
  }
  void TearDown() override {
    closeDialog();
    drive.reset();
    manager.reset();
    SelectorTest::TearDown();
  }
  std::optional<filestest::LetterManager> manager;
  std::optional<filestest::FolderDrive> drive;
};

TEST_F(ComputerSelectorTest, NewEntriesAreOfferedButRefusedOnTheComputer) {
  std::unique_ptr<i_dir> computer = manager->GetRootDirectory()->open_dir(u".");
  auto* made = new nametest::TestBrowser(computer.get(), &*app);
  browsers.push_back(made);
  open(kSave, made);
  ASSERT_NE(browser().getLocation(), nullptr);
  EXPECT_EQ(browser().getLocation()->getKind(), 138);
  EXPECT_EQ(browser().getCurrentItem(), nullptr);
  bool newFolderEnabled = false;
  bool deleteEnabled = true;
  run({[&](FXWindow&) {
         newFolderEnabled = explorerButton(1)->isEnabled();
         deleteEnabled = explorerButton(0)->isEnabled();
         mouseClick(explorerButton(1));
       },
       answerBox(msgtest::kReturn), clickButton(cancelButton())});
  EXPECT_TRUE(newFolderEnabled);
  EXPECT_FALSE(deleteEnabled);
  ASSERT_EQ(boxTexts.size(), 1u);
  const std::u16string refusal766 = Text16(fxcataloguetext(766)).substr(0, 10);
  const std::u16string refusal767 = Text16(fxcataloguetext(767)).substr(0, 10);
  EXPECT_TRUE(boxTexts[0].starts_with(refusal766) || boxTexts[0].starts_with(refusal767))
      << std::string(boxTexts[0].begin(), boxTexts[0].end());
}

// Without a browser of its caller's the selector keeps the history of "FileHistory".
TEST_F(SelectorTest, AnOwnBrowserReadsTheFileHistory) {
  app->getRegistry()->writeStringEntry(Text(u"FileHistory"), Text(u"0"),
                                       Text(pathOf("old.vov").c_str()));
  open(kOpen, nullptr);
  EXPECT_EQ(Text16(browser().getHistorySection()), u"FileHistory");
  ASSERT_FALSE(browser().getHistory().empty());
  EXPECT_EQ(Text16(browser().getHistory().front()), pathOf("old.vov"));
}

}  // namespace VELMORA_TEST_FILE
