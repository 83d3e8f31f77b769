#pragma once
// A slider subitem: the slider with a row of labels, one per integer of its range, below it.
// GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem_choose.h"

class FXVWizardSlider : public FXVWizardChoose {
 public:
  // Leaves out the row of labels.
  static constexpr uint32_t NoLabels = 0x200000;
  // More labels than this would not fit any page: the row is left out with a warning.
  static constexpr int32_t MaxLabels = 101;

  FXVWizardSlider(int32_t index, const FXUnicodeString& caption, const FXUnicodeString& help,
                  uint32_t widgetOptions, int32_t* valuePointer, int32_t low, int32_t high,
                  int32_t increment);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;

  int32_t low;
  int32_t high;
  int32_t increment;
};
