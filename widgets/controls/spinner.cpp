#include "widgets/controls/spinner.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/arrow_button.h"
#include "toolkit/controls/spinner.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/controls/text_field_keys.h"
#include "toolkit/draw/theme.h"

namespace {

constexpr FXMapEntry baseSpinnerMap[] = {
    fxmapentry<&FXVBaseSpinner::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVBaseSpinner::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXVBaseSpinner::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXVBaseSpinner::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVBaseSpinner::onCmdUp>(MsgCommand, FXVBaseSpinner::IdUpArrow),
    fxmapentry<&FXVBaseSpinner::onCmdDown>(MsgCommand, FXVBaseSpinner::IdDownArrow),
    fxmapentry<&FXVBaseSpinner::onUpdUp>(MsgUpdate, FXVBaseSpinner::IdUpArrow),
    fxmapentry<&FXVBaseSpinner::onUpdDown>(MsgUpdate, FXVBaseSpinner::IdDownArrow),
    fxmapentry<&FXVBaseSpinner::onCmdText>(MsgCommand, FXVBaseSpinner::IdTextField),
    fxmapentry<&FXVBaseSpinner::onChgText>(MsgChanged, FXVBaseSpinner::IdTextField),
};

constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyKeypadEnter = 0x7F8D;

bool isUpKey(uint32_t code) { return code == KeyUp || code == KeyKeypadUp; }
bool isDownKey(uint32_t code) { return code == KeyDown || code == KeyKeypadDown; }
bool isReturnKey(uint32_t code) { return code == kKeyReturn || code == kKeyKeypadEnter; }

uint32_t fieldOptions(uint32_t spinnerOptions) {
  uint32_t field = spinnerOptions & SpinnerFieldOptions;
  if (spinnerOptions & SpinnerNoArrows) field |= TextFieldReadOnly;
  if ((spinnerOptions & SpinnerSizeMode) == 0) field |= TextFieldInteger;
  return field;
}

// The answer to an arrow's update request.
void enableSender(FXObject* self, FXObject* sender, bool enabled) {
  sender->handle(self, fxsel(MsgCommand, enabled ? FXWindow::IdEnable : FXWindow::IdDisable),
                 nullptr);
}

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVBaseSpinner, FXPacker, baseSpinnerMap);

FXVBaseSpinner::FXVBaseSpinner(FXComposite* parent, int32_t columns, FXObject* target,
                               uint32_t selector, uint32_t options, int32_t x, int32_t y,
                               int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                               int32_t padTop, int32_t padBottom)
    : FXPacker(parent, options, x, y, width, height, 0, 0, 0, 0, 0, 0) {
  flags |= FlagShown | FlagEnabled;
  setTarget(target);
  setSelector(selector);
  textField = new FXTextField(this, columns, this, IdTextField, fieldOptions(options), 0, 0, 0, 0,
                              padLeft, padRight, padTop, padBottom);
  upArrow = new FXArrowButton(this, this, IdUpArrow, UpArrowOptions, 0, 0, 0, 0, 1, 1, 1, 1);
  downArrow = new FXArrowButton(this, this, IdDownArrow, DownArrowOptions, 0, 0, 0, 0, 1, 1, 1, 1);
}

FXVBaseSpinner::~FXVBaseSpinner() {
  textField = nullptr;
  upArrow = nullptr;
  downArrow = nullptr;
}

void FXVBaseSpinner::layout() {
  const int32_t b = border;
  const int32_t arrowWidth = hasArrows() ? upArrow->getDefaultWidth() : 0;
  const int32_t arrowHeight = (height - 2 * b) >> 1;
  int32_t arrowX = b;
  if (options & SpinnerNoTextField) {
    textField->hide();
  } else {
    const int32_t fieldWidth = width - arrowWidth - 2 * b;
    textField->show();
    textField->position(b, b, fieldWidth, height - 2 * b);
    arrowX = b + fieldWidth;
  }
  if (hasArrows()) {
    const int32_t widthLeft = (options & SpinnerNoTextField) ? width - 2 * b : arrowWidth;
    upArrow->show();
    downArrow->show();
    upArrow->position(arrowX, b, widthLeft, arrowHeight);
    downArrow->position(arrowX, height - arrowHeight - b, widthLeft, arrowHeight);
  } else {
    upArrow->hide();
    downArrow->hide();
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVBaseSpinner::getDefaultWidth() {
  int32_t w = (options & SpinnerNoTextField) ? 0 : textField->getDefaultWidth();
  if (hasArrows()) w += 2 * border + ArrowAllowance;
  return w;
}

int32_t FXVBaseSpinner::getDefaultHeight(int32_t) {
  return textField->getDefaultHeight(-1) + 2 * border;
}

bool FXVBaseSpinner::canFocus() const { return textField->canFocus(); }

void FXVBaseSpinner::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintComboFrame(device, this)) return;
  paint(device, rectangle);
}

void FXVBaseSpinner::enable() { fxswitchspinnerparts(this, true, textField, upArrow, downArrow); }

void FXVBaseSpinner::disable() {
  fxswitchspinnerparts(this, false, textField, upArrow, downArrow);
}

void FXVBaseSpinner::commitText() { textField->flushChange(); }

int32_t FXVBaseSpinner::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  const uint32_t code = static_cast<FXEvent*>(data)->code;
  if (isUpKey(code)) {
    if (upArrow->isEnabled()) handle(this, fxsel(MsgCommand, IdUpArrow), nullptr);
    return 1;
  }
  if (isDownKey(code)) {
    if (downArrow->isEnabled()) handle(this, fxsel(MsgCommand, IdDownArrow), nullptr);
    // The target also hears of the key itself, as a command with the event.
    notifyTarget(MsgCommand, data);
    return 1;
  }
  return textField->handle(sender, selector, data);
}

int32_t FXVBaseSpinner::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  const uint32_t code = static_cast<FXEvent*>(data)->code;
  if (isReturnKey(code)) {
    handle(this, fxsel(MsgCommand, IdTextField), nullptr);
    return 1;
  }
  if (isUpKey(code) || isDownKey(code)) return 1;
  return textField->handle(sender, selector, data);
}

int32_t FXVBaseSpinner::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  return textField->handle(sender, selector, data);
}

int32_t FXVBaseSpinner::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  if (sender != nullptr) textField->handle(sender, selector, data);
  return 1;
}

int32_t FXVBaseSpinner::onCmdUp(FXObject*, uint32_t, void*) {
  if (!isEnabled() || !upArrow->isEnabled()) return 1;
  commitText();
  increment();
  return 1;
}

int32_t FXVBaseSpinner::onCmdDown(FXObject*, uint32_t, void*) {
  if (!isEnabled() || !downArrow->isEnabled()) return 1;
  commitText();
  decrement();
  return 1;
}

int32_t FXVBaseSpinner::onUpdUp(FXObject* sender, uint32_t, void*) {
  enableSender(this, sender, isEnabled() && !atMaximum());
  return 1;
}

int32_t FXVBaseSpinner::onUpdDown(FXObject* sender, uint32_t, void*) {
  enableSender(this, sender, isEnabled() && !atMinimum());
  return 1;
}

int32_t FXVBaseSpinner::onCmdText(FXObject*, uint32_t, void*) {
  applyText(textField->getText());
  return 1;
}

int32_t FXVBaseSpinner::onChgText(FXObject*, uint32_t, void*) {
  // Return goes to the spinner while a typed value is pending.
  setDefault(1);
  return 1;
}
