// A wizard's choice page under the banner on the 32-bit screen at 640x480, under each theme,
// compared with a golden picture: the banner with the page's title and description, a group of
// three radios with its caption and the description box of the chosen radio, the button row.
#include <gtest/gtest.h>

#include <string>

#include "appframe/tests/app_fixture.h"
#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/controls/label.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

// The circle before the caption.
constexpr uint32_t kRadio = IconBeforeText;

void hideIndicators(FXWindow* window) {
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
    if (dynamic_cast<apptest::IndicatorDouble*>(child) != nullptr) child->hide();
    hideIndicators(child);
  }
}

class ChoosePageGoldenTest : public apptest::AppTest,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    createApplication();
    restartApplication(grtest::kHeadless32, GetParam());
  }
  void TearDown() override {
    delete wizard;
    AppTest::TearDown();
  }

  int32_t choice = 2;
  FXVWizardDialog* wizard = nullptr;
};

TEST_P(ChoosePageGoldenTest, TheChoicePageUnderItsBanner) {
  wizard = new FXVWizardDialog(&*app, Text(u"Create an image"), nullptr, nullptr, nullptr,
                               FXUnicodeString(), FXUnicodeString(),
                               FXVWizardDialog::WizardBackButton |
                                   FXVWizardDialog::WizardNextButton |
                                   FXVWizardDialog::WizardCancelButton,
                               0, 0, 640, 480);
  FXVWizardItemInfo descriptor;
  descriptor.id = 0;
  descriptor.caption = Text(u"What to back up");
  descriptor.help = Text(u"Choose the disks or partitions that the image will hold.");
  auto* group = new FXVWizardChooseItem(nullptr, &choice, Text(u"Back up:"));
  group->appendChild(new FXVWizardRadio(1, Text(u"&Whole disks"),
                                        Text(u"Every partition and the boot record."), kRadio,
                                        nullptr));
  group->appendChild(new FXVWizardRadio(2, Text(u"&Partitions"),
                                        Text(u"Only the partitions chosen next."), kRadio,
                                        nullptr));
  group->appendChild(new FXVWizardRadio(3, Text(u"&Files and folders"),
                                        Text(u"Only the files chosen next."), kRadio,
                                        nullptr));
  auto* described = new FXVWizardChooseItem(group, &choice, FXUnicodeString());
  described->appendChild(new FXVWizardDescription(group, &choice, 0));
  descriptor.items = group;
  wizard->appendPage(descriptor);
  // The fixture's keyboard indicator sits in the screen's corner, over the Cancel button.
  hideIndicators(app->getRootWindow());
  wizardtest::ShowAtCorner(*wizard);
  const std::unique_ptr<grtest::OwnedImage> screen = grtest::HeadlessScreenImage();
  EXPECT_TRUE(grtest::MatchesGolden(screen->image,
                                    std::string("wizard_choice_page_theme") + GetParam(),
                                    "appframe/tests/golden"));
}

// Theme 1, the XP look, and theme 2, the classic one.
INSTANTIATE_TEST_SUITE_P(Themes, ChoosePageGoldenTest, ::testing::Values("1", "2"));

}  // namespace VELMORA_TEST_FILE
