#include "wizards/activate/activate_f11_verb.h"

#include "app/program/verb_handlers.h"
#include "wizards/activate/activate_f11_wizard.h"

namespace {

// The wizard takes only its owner, so the simple handler's two-argument form does not fit.
class ActivateF11Handler : public FXVSBVerbHandler {
 public:
  using FXVSBVerbHandler::FXVSBVerbHandler;
  int32_t execute(void*) override {
    auto* wizard = new FXVActivateF11Wizard(window);
    const int32_t result = wizard->execute(kVerbDialogPlacement);
    delete wizard;
    return result;
  }
};

}  // namespace

void registerActivateF11Wizard() {
  addWizardVerb("activate_F11", [](FXVSBShellWindow* window) -> FXVVerbHandler* {
    return new ActivateF11Handler(window);
  });
}
