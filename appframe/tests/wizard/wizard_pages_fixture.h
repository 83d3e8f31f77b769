#pragma once
// The wizard page tests' stand-ins: the message tests' application (headless screen, fake clock,
// a main window as owner) and a wizard that records what its pages tell it. GUI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/wizard/wizard_dialog.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace wizardtest {

FXUnicodeString Text(const char16_t* units);
// The loop until no event is left.
void Turn(FXApp& application);
// Creates the wizard (which enters its first page), shows it at the screen's corner and lets the
// loop lay it out and paint it.
void ShowAtCorner(FXVWizardDialog& wizard);

// Records the page's changes and commands as "change" and "command", and counts its update
// requests (the loop's update pass asks every turn) with the last one's data.
class NoticeWizard : public FXVWizardDialog {
 public:
  // Back, Next and Cancel, 640x480.
  explicit NoticeWizard(FXWindow* owner);
  int32_t onPageChange(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageUpdate(FXObject* sender, int32_t pageId, void* data) override;

  std::vector<std::string> log;
  int32_t updates = 0;
  void* updateData = nullptr;
};

class WizardPagesTest : public msgtest::MessageTest {
 protected:
  void TearDown() override;
  // Shows the wizard at the screen's corner (see ShowAtCorner).
  void start(FXVWizardDialog* shown);
  void turn() { Turn(*app); }
  // The user clicks the window and the loop handles it.
  void clickAndTurn(const FXWindow* window);

  // Deleted by the fixture.
  FXVWizardDialog* wizard = nullptr;
};

}  // namespace wizardtest
