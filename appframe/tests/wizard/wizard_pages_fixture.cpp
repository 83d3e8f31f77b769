#include "appframe/tests/wizard/wizard_pages_fixture.h"

#include "graphics/event_wait.h"
#include "toolkit/windows/top_window.h"

namespace wizardtest {

FXUnicodeString Text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

void Turn(FXApp& application) {
  while (GrEventPending()) application.runOneEvent();
  application.runWhileEvents(nullptr);
}

void ShowAtCorner(FXVWizardDialog& wizard) {
  wizard.create();
  wizard.position(0, 0, 640, 480);
  wizard.showPlaced(FXTopWindow::PlaceAsIs);
  wizard.layout();
  Turn(*wizard.getApp());
}

RecordingWizard::RecordingWizard(FXWindow* owner)
    : FXVWizardDialog(owner, Text(u"Wizard"), nullptr, nullptr, nullptr, FXUnicodeString(),
                      FXUnicodeString(), WizardBackButton | WizardNextButton | WizardCancelButton,
                      0, 0, 640, 480) {}

int32_t RecordingWizard::onPageChange(FXObject*, int32_t, void*) {
  log.push_back("change");
  return 1;
}

int32_t RecordingWizard::onPageCommand(FXObject*, int32_t, void*) {
  log.push_back("command");
  return 1;
}

int32_t RecordingWizard::onPageUpdate(FXObject*, int32_t, void* data) {
  log.push_back("update");
  updateData = data;
  return 1;
}

void WizardPagesTest::TearDown() {
  delete wizard;
  wizard = nullptr;
  MessageTest::TearDown();
}

void WizardPagesTest::start(FXVWizardDialog* shown) {
  wizard = shown;
  ShowAtCorner(*wizard);
}

void WizardPagesTest::clickAndTurn(const FXWindow* window) {
  mouseClick(window);
  turn();
}

}  // namespace wizardtest
