#pragma once
// A spinner of a byte size bound to a signed 64-bit variable, and its widget, whose limits are
// its own with option 0x400000 and otherwise 64 KiB to 2 GiB - 1. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem.h"
#include "widgets/controls/spinner.h"

class FXVSizeSpinner : public FXVSpinner {
  FX_CLASS(FXVSizeSpinner)

 public:
  static constexpr uint32_t OwnLimits = 0x400000;
  static constexpr int64_t DefaultMinimum = 65536;
  static constexpr int64_t DefaultMaximum = 0x7fffffff;

  FXVSizeSpinner();
  FXVSizeSpinner(FXComposite* parent, int32_t columns, FXObject* target, uint32_t selector,
                 uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);

  // The stored limits, which bound the value only with OwnLimits.
  void setLimits(int64_t low, int64_t high);
  int64_t minimumValue() const;
  int64_t maximumValue() const;

  int64_t sizeMinimum = 0;
  int64_t sizeMaximum = 0;

 private:
  // Gives the spinner the limits in force.
  void applyLimits();
};

class FXVWizardSizeSpinner : public FXVWizardBaseSubitem {
 public:
  FXVWizardSizeSpinner(int64_t* valuePointer, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  int32_t readValue(void* valuePointer) override;
  void writeValue(int32_t flag) override;
  int32_t initWidget() override;

 private:
  FXVSizeSpinner* spinner() const;
};
