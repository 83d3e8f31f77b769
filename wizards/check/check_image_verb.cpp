#include "wizards/check/check_image_verb.h"

#include "app/program/verb_handlers.h"
#include "wizards/check/check_image_wizard.h"

void registerCheckImageWizard() {
  addWizardVerb("check_image", [](FXVSBShellWindow* window) -> FXVVerbHandler* {
    return new FXVSbSimpleHandler<FXVCheckImageWizard>(window);
  });
}
