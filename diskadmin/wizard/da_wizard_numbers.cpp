#include "diskadmin/wizard/da_wizard_numbers.h"

#include "diskadmin/da_spinner.h"

namespace {

constexpr int32_t kSpinnerPadding = 2;
// Value, limits and step: everything.
constexpr uint32_t kReadEverything = 0xFFFFFFFF;

// The free-space spinners take no command or query of their own.
template <class Spinner>
FXVSpinnerDA* makeFreeSpinner(FXComposite* parent, int32_t columns, FXObject* target,
                              uint32_t messageId, uint32_t options) {
  return new Spinner(parent, columns, target, messageId, options, 0, 0, 0, 0, kSpinnerPadding,
                     kSpinnerPadding, kSpinnerPadding, kSpinnerPadding);
}

}  // namespace

FXVWizardDANumber::FXVWizardDANumber(int32_t command, int32_t query, const FXUnicodeString& caption,
                                     uint32_t widgetOptions, int32_t columns)
    : FXVWizardDABaseSubitem(caption, widgetOptions),
      columns(columns),
      command(command),
      query(query) {}

FXWindow* FXVWizardDANumber::createWidget(FXComposite* parent, FXObject* target,
                                          uint32_t messageId) {
  widget = makeSpinner(parent, target, messageId);
  return widget;
}

FXVSpinnerDA* FXVWizardDANumber::makeSpinner(FXComposite* parent, FXObject* target,
                                             uint32_t messageId) {
  return new FXVSpinnerDA(parent, columns, command, query, target, messageId, widgetOptions, 0, 0,
                          0, 0, kSpinnerPadding, kSpinnerPadding, kSpinnerPadding, kSpinnerPadding);
}

void FXVWizardDANumber::writeValue(int32_t) {
  if (widget != nullptr) spinner()->updateFromTarget(kReadEverything);
}

FXVSpinnerDA* FXVWizardDANumber::spinner() const { return static_cast<FXVSpinnerDA*>(widget); }

FXVWizardDAFreeBefore::FXVWizardDAFreeBefore(const FXUnicodeString& caption, uint32_t widgetOptions)
    : FXVWizardDANumber(0, 0, caption, widgetOptions, Columns) {}

FXVSpinnerDA* FXVWizardDAFreeBefore::makeSpinner(FXComposite* parent, FXObject* target,
                                                 uint32_t messageId) {
  return makeFreeSpinner<FXVSpinnerDAFreeBefore>(parent, columns, target, messageId, widgetOptions);
}

FXVWizardDAFreeAfter::FXVWizardDAFreeAfter(const FXUnicodeString& caption, uint32_t widgetOptions)
    : FXVWizardDANumber(0, 0, caption, widgetOptions, Columns) {}

FXVSpinnerDA* FXVWizardDAFreeAfter::makeSpinner(FXComposite* parent, FXObject* target,
                                                uint32_t messageId) {
  return makeFreeSpinner<FXVSpinnerDAFreeAfter>(parent, columns, target, messageId, widgetOptions);
}
