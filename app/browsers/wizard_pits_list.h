#pragma once
// The wizard sub-item that puts the engine archive's point list on a choice page and reports
// the chosen point's engine number into the wizard's 32-bit variable. The subject browser is
// the wizard's; the panel belongs to the page window. GUI thread only.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"

class FXVBrowser;
class FXVPitsList;

class FXVWizardPitsList : public FXVWizardBaseSubitem {
 public:
  FXVWizardPitsList(int32_t index, const FXUnicodeString& caption, const FXUnicodeString& help,
                    uint32_t widgetOptions, int32_t* valuePointer, FXVBrowser* subject);

  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // 1 when the chosen point differs from the variable, which then takes it.
  int32_t readValue(void* valuePointer) override;

  FXVBrowser* subject;
  FXVPitsList* panel = nullptr;
};

// Stores value into the wizard's 32-bit variable; false when it held that value already.
bool storeWizardWord(void* valuePointer, int32_t value);
