#pragma once
// FXVWizardDASchedule: the sub-item of a wizard's summary page that shows, as one text, the
// operations the disk engine will carry out. The descriptions are made afresh each time the page
// shows its values and the shared description list is emptied again afterwards. GUI thread.

#include <cstdint>

#include "diskadmin/wizard/da_wizard_subitem.h"

class FXVTextView;

class FXVWizardDASchedule : public FXVWizardDABaseSubitem {
 public:
  // Options with a frame style bit put the text in a frame of their own.
  static constexpr uint32_t FrameStyleBits = 0x3000;

  // mode 1 describes the backup job's items instead of the journal's.
  FXVWizardDASchedule(uint32_t options, uint8_t mode);

  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // The descriptions are shown once per page refresh, through writeValue.
  int32_t initWidget() override;
  void writeValue(int32_t flag) override;

  // The text of the pending operations' descriptions, one per line, each shown verbatim.
  static FXUnicodeString describePending(uint8_t mode);

  uint8_t mode;
};
