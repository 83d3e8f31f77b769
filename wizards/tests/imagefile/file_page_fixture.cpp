#include "wizards/tests/imagefile/file_page_fixture.h"

#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_button.h"
#include "toolkit/io/registry.h"
#include "toolkit/text/catalogue_text.h"

namespace filepagetest {

using wizardtest::Text;

std::u16string ArchiveExtension() {
  const FXUnicodeString extension = fxcataloguetext(182);
  return std::u16string(extension.text(), size_t(extension.length()));
}

std::u16string Archive(const std::u16string& base) { return base + ArchiveExtension(); }

std::string ArchiveFile(const std::string& base) {
  const std::u16string extension = ArchiveExtension();
  return base + std::string(extension.begin(), extension.end());
}

void ArchiveFilePageTest::SetUp() {
  WizardPagesTest::SetUp();
  folderDir = std::make_unique<posix_dir>(folder.path());
  newBrowser();
}

void ArchiveFilePageTest::newBrowser() {
  browser = new nametest::TestBrowser(folderDir.get(), &*app);
  browser->setHistorySection(Text(u"FileHistory"));
  // As the wizards build their location browser: the history read back.
  browser->loadHistory();
}

void ArchiveFilePageTest::dropWizard() {
  delete wizard;
  wizard = nullptr;
  if (browser == nullptr) return;
  browser->Release();
  EXPECT_TRUE(browser->awaitGone());
  delete browser;
  browser = nullptr;
}

void ArchiveFilePageTest::TearDown() {
  dropWizard();
  folderDir.reset();
  WizardPagesTest::TearDown();
}

void ArchiveFilePageTest::makeWizard(uint32_t options, const FXClassSlot* pageClass,
                                     FXVDaBrowser* sources) {
  wizard = new wizardtest::NoticeWizard(owner);
  FXVWizardItemInfo filePage;
  filePage.id = 0;
  filePage.caption = Text(u"Where is the archive");
  filePage.setUserData(browser, sources, options, pageClass);
  wizard->appendPage(filePage);
  FXVWizardItemInfo last;
  last.id = 1;
  wizard->appendPage(last);
}

FXVBackupFilePage* ArchiveFilePageTest::page() {
  return dynamic_cast<FXVBackupFilePage*>(wizard->currentPage());
}

std::u16string ArchiveFilePageTest::pathOf(const std::string& name) const {
  const std::string local = folder / name;
  return std::u16string(local.begin(), local.end());
}

msgtest::Step ArchiveFilePageTest::clickNext() {
  return [this](FXWindow&) { mouseClick(wizard->getNextButton()); };
}

msgtest::Step ArchiveFilePageTest::answerBox(int keysym) {
  return [this, keysym](FXWindow& box) {
    ++boxes;
    EXPECT_NE(&box, wizard);
    key(keysym);
  };
}

FXUnicodeString ArchiveFilePageTest::setting(const char16_t* section, const char16_t* key) {
  return app->getRegistry()->readStringEntry(Text(section), Text(key));
}

}  // namespace filepagetest
