#pragma once
// The archive file pages in a wizard over a file browser of the test's own folder (history under
// "FileHistory"), the user's clicks and answers scripted.

#include <memory>
#include <string>

#include "app/tests/files/name_field_fixture.h"
#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "files/posix_dir.h"
#include "testing/temp_dir.h"
#include "wizards/imagefile/backup_file_page.h"

namespace filepagetest {

// The archive file extension of the catalogue (".vrk"), and a name with it.
std::u16string ArchiveExtension();
std::u16string Archive(const std::u16string& base);
std::string ArchiveFile(const std::string& base);

class ArchiveFilePageTest : public wizardtest::WizardPagesTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new browser over the folder, as a new wizard makes its own.
  void newBrowser();
  // Drops the wizard and its browser.
  void dropWizard();
  // Page 0 the file page of the class with the options, page 1 an empty page.
  void makeWizard(uint32_t options, const FXClassSlot* pageClass, FXVDaBrowser* sources = nullptr);
  FXVBackupFilePage* page();
  std::u16string pathOf(const std::string& name) const;
  msgtest::Step clickNext();
  msgtest::Step answerBox(int keysym);
  FXUnicodeString setting(const char16_t* section, const char16_t* key);

  vtest::TempDir folder;
  std::unique_ptr<posix_dir> folderDir;
  nametest::TestBrowser* browser = nullptr;
  int32_t boxes = 0;
};

}  // namespace filepagetest
