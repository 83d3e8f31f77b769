#include "app/browsers/wizard_service_pits_list.h"

#include "app/browsers/service_pits_list.h"
#include "app/browsers/wizard_pits_list.h"

FXVWizardServicePitsList::FXVWizardServicePitsList(int32_t index, const FXUnicodeString& caption,
                                                   const FXUnicodeString& help,
                                                   uint32_t widgetOptions,
                                                   uint32_t* valuePointer, FXVBrowser* subject)
    : FXVWizardBaseSubitem(index, caption, help, widgetOptions, valuePointer), subject(subject) {}

FXWindow* FXVWizardServicePitsList::createWidget(FXComposite* parent, FXObject* target,
                                                 uint32_t messageId) {
  panel = new FXVServicePitsList(parent, subject, target, messageId, widgetOptions);
  widget = panel;
  readValue(valuePointer);
  return widget;
}

int32_t FXVWizardServicePitsList::readValue(void* valuePointer) {
  // The page drops the widget when it is left; the panel went with it.
  if (panel == nullptr || widget != panel) return 0;
  if (!storeWizardWord(valuePointer, int32_t(panel->getSelectedTime()))) return 0;
  panel->updateFromTarget(0);
  return 1;
}
