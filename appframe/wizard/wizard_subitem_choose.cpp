#include "appframe/wizard/wizard_subitem_choose.h"

#include "toolkit/controls/check_button.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/spinner.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/window.h"
#include "widgets/controls/follow_box.h"
#include "widgets/controls/sizer.h"

namespace {

constexpr int32_t kChoiceWidgetPadding = 2;

// Stores `value` into the variable; 1 when that changed it.
int32_t storeChangedChoice(int32_t* variable, int32_t value) {
  if (*variable == value) return 0;
  *variable = value;
  return 1;
}

}  // namespace

FXVWizardChoose::FXVWizardChoose(int32_t index, const FXUnicodeString& caption,
                                 const FXUnicodeString& help, uint32_t widgetOptions,
                                 int32_t* valuePointer)
    : FXVWizardBaseSubitem(index, caption, help, widgetOptions, valuePointer) {}

int32_t FXVWizardChoose::widgetValue() const {
  int32_t value = 0;
  if (widget != nullptr) widget->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  return value;
}

int32_t FXVWizardChoose::readValue(void* valuePointer) {
  if (valuePointer == nullptr) return 0;
  return storeChangedChoice(static_cast<int32_t*>(valuePointer), widgetValue());
}

void FXVWizardChoose::writeValue(int32_t) {
  if (widget == nullptr || valuePointer == nullptr) return;
  int32_t value = *static_cast<int32_t*>(valuePointer);
  widget->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
}

FXComposite* FXVWizardRadio::createFrame(FXComposite* parent) { return parent; }

FXWindow* FXVWizardRadio::createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) {
  widget = new FXRadioButton(parent, caption, target, messageId, widgetOptions, 0, 0, 0, 0,
                             kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding);
  return widget;
}

int32_t FXVWizardRadio::readValue(void* valuePointer) {
  if (valuePointer == nullptr) return 0;
  int32_t checked = widgetValue();
  if (checked == 0) return 0;
  return storeChangedChoice(static_cast<int32_t*>(valuePointer), checked * index);
}

void FXVWizardRadio::writeValue(int32_t) {
  if (widget == nullptr || valuePointer == nullptr) return;
  bool chosen = *static_cast<int32_t*>(valuePointer) == index;
  widget->handle(nullptr, fxsel(MsgCommand, chosen ? FXWindow::IdCheck : FXWindow::IdUncheck),
                 nullptr);
}

bool FXVWizardRadio::wantsFocus(const int32_t* itemValuePointer) const {
  return focusFlag != 0 || (itemValuePointer != nullptr && *itemValuePointer == index);
}

FXComposite* FXVWizardCheck::createFrame(FXComposite* parent) { return parent; }

FXWindow* FXVWizardCheck::createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) {
  widget = new FXCheckButton(parent, caption, target, messageId, widgetOptions, 0, 0, 0, 0,
                             kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding);
  return widget;
}

FXWindow* FXVWizardSizer::createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) {
  widget = new FXVSizer(parent, target, messageId, widgetOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  return widget;
}

FXWindow* FXVWizardProgressBar::createWidget(FXComposite* parent, FXObject* target,
                                             uint32_t messageId) {
  widget = new FXProgressBar(parent, target, messageId, widgetOptions, 0, 0, 0, 0, kChoiceWidgetPadding,
                             kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding);
  return widget;
}

FXWindow* FXVWizardFollowBox::createWidget(FXComposite* parent, FXObject* target,
                                           uint32_t messageId) {
  widget = new FXVFollowBox(parent, target, messageId, widgetOptions, 0, 0, 0, 0, kChoiceWidgetPadding,
                            kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding);
  return widget;
}

FXVWizardSpinner::FXVWizardSpinner(int32_t index, const FXUnicodeString& caption,
                                   const FXUnicodeString& help, uint32_t widgetOptions,
                                   int32_t* valuePointer, int32_t low, int32_t high,
                                   int32_t columns)
    : FXVWizardChoose(index, caption, help, widgetOptions, valuePointer),
      low(low),
      high(high),
      columns(columns) {}

FXWindow* FXVWizardSpinner::createWidget(FXComposite* parent, FXObject* target,
                                         uint32_t messageId) {
  auto* spinner = new FXSpinner(parent, columns, target, messageId, widgetOptions, 0, 0, 0, 0,
                                kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding, kChoiceWidgetPadding);
  spinner->setRange(low, high);
  widget = spinner;
  return widget;
}
