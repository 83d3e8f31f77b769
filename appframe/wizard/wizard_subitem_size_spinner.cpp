#include "appframe/wizard/wizard_subitem_size_spinner.h"

namespace {

constexpr int32_t kSizeSpinnerColumns = 10;
constexpr int32_t kSizeSpinnerPadding = 2;
// The spinner's update operation with every bit: rewrite the text from the value.
constexpr uint32_t kRewriteText = 0xFFFFFFFF;

}  // namespace

FX_REGISTER_CLASS(FXVSizeSpinner, FXVSpinner, nullptr);

FXVSizeSpinner::FXVSizeSpinner() { applyLimits(); }

FXVSizeSpinner::FXVSizeSpinner(FXComposite* parent, int32_t columns, FXObject* target,
                               uint32_t selector, uint32_t options, int32_t x, int32_t y,
                               int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                               int32_t padTop, int32_t padBottom)
    : FXVSpinner(parent, columns, target, selector, options, x, y, width, height, padLeft,
                 padRight, padTop, padBottom) {
  applyLimits();
}

void FXVSizeSpinner::setLimits(int64_t low, int64_t high) {
  sizeMinimum = low;
  sizeMaximum = high;
  applyLimits();
}

int64_t FXVSizeSpinner::minimumValue() const {
  return (options & OwnLimits) != 0 ? sizeMinimum : DefaultMinimum;
}

int64_t FXVSizeSpinner::maximumValue() const {
  return (options & OwnLimits) != 0 ? sizeMaximum : DefaultMaximum;
}

void FXVSizeSpinner::applyLimits() { setRange(minimumValue(), maximumValue()); }

FXVWizardSizeSpinner::FXVWizardSizeSpinner(int64_t* valuePointer, uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, valuePointer) {}

FXVSizeSpinner* FXVWizardSizeSpinner::spinner() const {
  return static_cast<FXVSizeSpinner*>(widget);
}

FXWindow* FXVWizardSizeSpinner::createWidget(FXComposite* parent, FXObject* target,
                                             uint32_t messageId) {
  auto* made = new FXVSizeSpinner(parent, kSizeSpinnerColumns, target, messageId, widgetOptions, 0, 0, 0, 0,
                                  kSizeSpinnerPadding, kSizeSpinnerPadding, kSizeSpinnerPadding, kSizeSpinnerPadding);
  // The spinner tells its target about this value at once: the widget is stored only afterwards,
  // so that notice reads nothing back.
  if (valuePointer != nullptr) made->setValue(*static_cast<int64_t*>(valuePointer));
  widget = made;
  return widget;
}

int32_t FXVWizardSizeSpinner::readValue(void* valuePointer) {
  if (valuePointer == nullptr || widget == nullptr) return 0;
  auto* variable = static_cast<int64_t*>(valuePointer);
  const int64_t shown = spinner()->getValue();
  if (shown == *variable) {
    spinner()->updateFromTarget(kRewriteText);
    return 0;
  }
  *variable = shown;
  return 1;
}

void FXVWizardSizeSpinner::writeValue(int32_t) {
  if (widget != nullptr) spinner()->updateFromTarget(kRewriteText);
}

int32_t FXVWizardSizeSpinner::initWidget() {
  writeValue(0);
  return 0;
}
