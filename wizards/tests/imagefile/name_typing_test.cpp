// Typing a name into the archive file page's name field: each key adds to the text, and the
// field's updates on the way (the selector's, the page's) never select the text under the cursor,
// so the next key does not replace what was typed.
#include <gtest/gtest.h>

#include <string>

#include "app/files/file_name_field.h"
#include "app/files/file_selector.h"
#include "toolkit/controls/text_field.h"
#include "wizards/framework/wizard_file_selector.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

constexpr uint32_t kCheckOptions = 0x609;

class NameTypingTest : public filepagetest::ArchiveFilePageTest {};

std::string utf8(const FXUnicodeString& text) {
  const std::u16string units(text.text(), size_t(text.length()));
  return std::string(units.begin(), units.end());
}

TEST_F(NameTypingTest, EveryKeyAddsToTheTypedName) {
  nametest::MakeTree(folder.path(), {filepagetest::ArchiveFile("good")});
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kCheckOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  FXTextField* field = page()->getFileSelector()->getNameField()->getTextField();
  mouseClick(field);
  turn();
  field->setText(FXUnicodeString());
  std::string typed;
  for (const char letter : std::string("good")) {
    key(letter);
    typed += letter;
    // Several turns between the keys, as a user types.
    for (int turns = 0; turns < 5; ++turns) turn();
    const std::string shown = utf8(field->getText());
    EXPECT_EQ(shown, typed);
    EXPECT_EQ(field->getAnchorPos(), field->getCursorPos()) << "selected after '" << letter << "'";
  }
}

}  // namespace VELMORA_TEST_FILE
