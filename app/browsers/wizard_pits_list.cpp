#include "app/browsers/wizard_pits_list.h"

#include <cstring>

#include "app/browsers/pits_list.h"

bool storeWizardWord(void* valuePointer, int32_t value) {
  if (valuePointer == nullptr) return false;
  int32_t held = 0;
  std::memcpy(&held, valuePointer, sizeof held);
  if (held == value) return false;
  std::memcpy(valuePointer, &value, sizeof value);
  return true;
}

FXVWizardPitsList::FXVWizardPitsList(int32_t index, const FXUnicodeString& caption,
                                     const FXUnicodeString& help, uint32_t widgetOptions,
                                     int32_t* valuePointer, FXVBrowser* subject)
    : FXVWizardBaseSubitem(index, caption, help, widgetOptions, valuePointer), subject(subject) {}

FXWindow* FXVWizardPitsList::createWidget(FXComposite* parent, FXObject* target,
                                          uint32_t messageId) {
  panel = new FXVPitsList(parent, subject, target, messageId, widgetOptions);
  widget = panel;
  return widget;
}

int32_t FXVWizardPitsList::readValue(void* valuePointer) {
  // The page drops the widget when it is left; the panel went with it.
  if (panel == nullptr || widget != panel) return 0;
  return storeWizardWord(valuePointer, panel->getSelectedPoint()) ? 1 : 0;
}
