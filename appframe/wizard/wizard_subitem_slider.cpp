#include "appframe/wizard/wizard_subitem_slider.h"

#include "toolkit/controls/label.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/layout/packer.h"

namespace {

constexpr uint32_t kSliderColumnOptions = 0xC00;
constexpr uint32_t kSliderLabelRowOptions = 0x8400;
constexpr uint32_t kSliderLabelOptions = 0x20400;
constexpr int32_t kSliderSpacing = 4;

// One label per integer of [low, high] under the slider.
void addValueLabels(FXComposite* column, int32_t low, int32_t high) {
  auto* row = new FXHorizontalFrame(column, kSliderLabelRowOptions, 0, 0, 0, 0, 2, 2, 0, 20, kSliderSpacing,
                                    kSliderSpacing);
  for (int64_t value = low; value <= high; ++value) {
    new FXLabel(row, FXUnicodeString::fromInt(static_cast<int32_t>(value)), nullptr, kSliderLabelOptions,
                0, 0, 0, 0, 2, 2, 2, 2);
  }
}

}  // namespace

FXVWizardSlider::FXVWizardSlider(int32_t index, const FXUnicodeString& caption,
                                 const FXUnicodeString& help, uint32_t widgetOptions,
                                 int32_t* valuePointer, int32_t low, int32_t high,
                                 int32_t increment)
    : FXVWizardChoose(index, caption, help, widgetOptions, valuePointer),
      low(low),
      high(high),
      increment(increment) {}

FXWindow* FXVWizardSlider::createWidget(FXComposite* parent, FXObject* target,
                                        uint32_t messageId) {
  auto* column = new FXVerticalFrame(parent, kSliderColumnOptions, 0, 0, 0, 0, kSliderSpacing, kSliderSpacing,
                                     kSliderSpacing, kSliderSpacing, kSliderSpacing, kSliderSpacing);
  auto* slider = new FXSlider(column, target, messageId, widgetOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  if ((widgetOptions & NoLabels) == 0) {
    int64_t labels = int64_t{high} - low + 1;
    if (labels <= MaxLabels) {
      addValueLabels(column, low, high);
    } else {
      fxwarn("FXVWizardSlider::createWidget: %lld labels for %d..%d, none drawn.",
             static_cast<long long>(labels), low, high);
    }
  }
  slider->setRange(low, high);
  slider->setIncrement(increment);
  widget = slider;
  return widget;
}
