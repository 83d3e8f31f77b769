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

// Records the page notices as "change", "command", "update" and the last update's data.
class RecordingWizard : public FXVWizardDialog {
 public:
  // Back, Next and Cancel, 640x480.
  explicit RecordingWizard(FXWindow* owner);
  int32_t onPageChange(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageUpdate(FXObject* sender, int32_t pageId, void* data) override;

  std::vector<std::string> log;
  void* updateData = nullptr;
};

class WizardPagesTest : public msgtest::MessageTest {
 protected:
  void TearDown() override;
  // Shows the wizard at the screen's corner (see ShowAtCorner); the fixture deletes it.
  void start(FXVWizardDialog* shown);
  void turn() { Turn(*app); }
  // The user clicks the window and the loop handles it.
  void clickAndTurn(const FXWindow* window);

  FXVWizardDialog* wizard = nullptr;
};

}  // namespace wizardtest
