#pragma once
// The wizard sub-item that puts the safehold's point list on a choice page and reports the
// chosen point's time into the wizard's 32-bit variable, showing the point when it changes.
// The subject browser is the wizard's; the panel belongs to the page window. GUI thread only.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXVBrowser;
class FXVServicePitsList;

class FXVWizardServicePitsList : public FXVWizardBaseSubitem {
 public:
  FXVWizardServicePitsList(int32_t index, const FXUnicodeString& caption,
                           const FXUnicodeString& help, uint32_t widgetOptions,
                           uint32_t* valuePointer, FXVBrowser* subject);

  // Makes the panel and reads its default choice into the variable.
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // 1 when the chosen time differs from the variable, which then takes it; the panel then
  // shows that point.
  int32_t readValue(void* valuePointer) override;

  FXVBrowser* subject;
  FXVServicePitsList* panel = nullptr;
};
