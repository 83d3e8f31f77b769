#include "app/program/verb_handlers.h"

#include <map>
#include <vector>

#include "app/settings/settings_dialog.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/dialog_box.h"

namespace {

// Made on first use: the wizards add themselves from static initialisers.
std::vector<FXVSBStartedWizard>& startedWizards() {
  static std::vector<FXVSBStartedWizard> wizards;
  return wizards;
}

std::map<std::string, FXVSBHandlerMaker>& wizardVerbs() {
  static std::map<std::string, FXVSBHandlerMaker> verbs;
  return verbs;
}

}  // namespace

void addStartedWizard(const FXVSBStartedWizard& wizard) { startedWizards().push_back(wizard); }

void addWizardVerb(const char* verb, FXVSBHandlerMaker make) { wizardVerbs()[verb] = make; }

FXVSBHandlerMaker findWizardVerb(const std::string& verb) {
  auto found = wizardVerbs().find(verb);
  return found != wizardVerbs().end() ? found->second : nullptr;
}

void clearWizards() {
  startedWizards().clear();
  wizardVerbs().clear();
}

const FXVSBStartedWizard* FXVSBWizardVerbhandler::find(const std::string& name) {
  for (const FXVSBStartedWizard& wizard : startedWizards())
    if (name == wizard.name) return &wizard;
  return nullptr;
}

int32_t FXVSBWizardVerbhandler::execute(void*) {
  const std::string name = window->getCurrentVerbName();
  FXApp* application = window->getApp();
  application->beginWaitCursor(1);
  const FXVSBStartedWizard* entry = find(name);
  FXDialogBox* wizard = entry != nullptr ? entry->make(window) : nullptr;
  if (wizard == nullptr) {
    application->endWaitCursor(false);
    return 0;
  }
  wizard->create();
  application->endWaitCursor(false);
  const int32_t result = wizard->execute(kVerbDialogPlacement);
  window->updateFromTarget(0xffffffffu);
  wizard->destroy();
  delete wizard;
  return result;
}

void FXVSBWizardVerbhandler::update(FXObject* sender, void*) {
  const std::string name = window->getCurrentVerbName();
  const int32_t id = window->findVerbId(name);
  setEnabled(sender, id != 0 && !window->hasVerbHandler(id) && find(name) != nullptr);
}

int32_t FXVSBSettingsVerbHandler::execute(void*) {
  runSettingsDialog(window, FXVSbPropertiesDialog::VerbOptions);
  return 0;
}
