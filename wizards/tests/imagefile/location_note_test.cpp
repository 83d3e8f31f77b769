// The safehold and the tape drives as the archive's location: the selector's update with the
// location-changed bit writes the note 2600 into the name field, selected; Next takes such a
// location without any file check and remembers its description as "LastFile".
#include <gtest/gtest.h>

#include <memory>

#include "app/browsers/place_items.h"
#include "app/browsers/tape_items.h"
#include "app/files/file_browser.h"
#include "app/files/file_name_field.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/text/catalogue_text.h"
#include "wizards/framework/wizard_file_selector.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

constexpr uint32_t kCheckOptions = 0x609;
constexpr uint32_t kLocationChanged = 0x20;

class LocationNoteTest : public filepagetest::ArchiveFilePageTest {
 protected:
  FXTextField* nameText() { return page()->getFileSelector()->getNameField()->getTextField(); }
};

TEST_F(LocationNoteTest, SafeholdAndTapeGetTheNoteAndGoOnWithoutFileChecks) {
  struct Case {
    const char* what;
    std::unique_ptr<FXVBrowserItem> location;
  };
  Case cases[] = {{"the safehold", std::make_unique<FXVBackupPlaceRoot>()},
                  {"the tape drives", std::make_unique<FXVTapeRootItem>()}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeWizard(kCheckOptions, &FXVBackupFilePage::classSlot);
    start(wizard);
    ASSERT_NE(page(), nullptr);
    browser->setCurrentItem(c.location.get(), false);
    nameText()->setText(Text(u"typed"));
    // Without the location bit the field keeps its text.
    page()->showLocationNote(0x11);
    EXPECT_EQ(nameText()->getText(), Text(u"typed"));
    page()->showLocationNote(kLocationChanged);
    EXPECT_EQ(nameText()->getText(), fxcataloguetext(2600));
    EXPECT_EQ(nameText()->getAnchorPos(), 0);
    EXPECT_EQ(nameText()->getCursorPos(), fxcataloguetext(2600).length());
    // Next: no file check, and the location's description becomes "LastFile".
    browser->setCurrentItem(c.location.get(), false);
    EXPECT_EQ(page()->canGoForward(), 1);
    EXPECT_EQ(setting(u"SETTINGS", u"LastFile"), c.location->getPath());
    dropWizard();
    newBrowser();
  }
}

}  // namespace VELMORA_TEST_FILE
