#pragma once
// The program's main window opening a wizard through one of its verbs: the verb runs on the
// window and, once a wizard of the test's kind stands shown modally over it, the test looks at
// it and the fixture cancels it. The wizards registered by the test are cleared after it. GUI
// thread.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/tests/program/program_fixture.h"
#include "appframe/wizard/wizard_dialog.h"
#include "core/message_catalogue.h"

namespace verbtest {

class WizardVerbTest : public programtest::ProgramTest {
 protected:
  void TearDown() override;

  // Makes the item of that name the window's current one.
  void selectItem(FXVSBShellWindow& window, const std::string& name);

  // Runs the verb on the window, hands the wizard it shows to `look`, then cancels it. False when
  // no such wizard showed.
  template <class Wizard>
  bool openWizard(FXVSBShellWindow& window, const char* verb,
                  const std::function<void(Wizard&)>& look) {
    return runVerb(window, verb, [&](FXWindow* modal) -> FXVWizardDialog* {
      auto* wizard = dynamic_cast<Wizard*>(modal);
      if (wizard == nullptr || !wizard->isShown()) return nullptr;
      look(*wizard);
      return wizard;
    });
  }

  // Selects the item and runs "start" on it: the wizard must stand over the window on `page`,
  // under the catalogue's text `title`.
  template <class Wizard>
  void expectStartOpensOverWindow(FXVSBShellWindow& window, const std::string& item, int32_t page,
                                  int title) {
    selectItem(window, item);
    FXWindow* owner = nullptr;
    int32_t pageShown = -2;
    std::u16string titleShown;
    const bool seen = openWizard<Wizard>(window, "start", [&](Wizard& wizard) {
      owner = wizard.getOwner();
      pageShown = wizard.getCurrentPageId();
      const FXUnicodeString& text = wizard.getTitle();
      titleShown.assign(text.array(), size_t(text.length()));
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(pageShown, page);
    EXPECT_EQ(titleShown, std::u16string(CatalogText(title)));
    EXPECT_EQ(program().getModalWindow(), &window);
  }

 private:
  // `shown` answers the wizard once it stands shown as the modal window, else null.
  bool runVerb(FXVSBShellWindow& window, const char* verb,
               const std::function<FXVWizardDialog*(FXWindow*)>& shown);
};

}  // namespace verbtest
