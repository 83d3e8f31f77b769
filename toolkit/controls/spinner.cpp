#include "toolkit/controls/spinner.h"

#include <climits>
#include <initializer_list>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/arrow_button.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/controls/text_field_keys.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"

namespace {

constexpr FXMapEntry spinnerMap[] = {
    fxmapentry<&FXSpinner::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXSpinner::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXSpinner::onUpdIncrement>(MsgUpdate, FXSpinner::IdIncrement),
    fxmapentry<&FXSpinner::onUpdDecrement>(MsgUpdate, FXSpinner::IdDecrement),
    fxmapentry<&FXSpinner::onCmdIncrement>(MsgCommand, FXSpinner::IdIncrement),
    fxmapentry<&FXSpinner::onCmdDecrement>(MsgCommand, FXSpinner::IdDecrement),
    fxmapentry<&FXSpinner::onCmdEntry>(MsgCommand, FXSpinner::IdEntry),
    fxmapentry<&FXSpinner::onChgEntry>(MsgChanged, FXSpinner::IdEntry),
    fxmapentry<&FXSpinner::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXSpinner::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXSpinner::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXSpinner::onCmdSetIntRange>(MsgCommand, FXWindow::IdSetIntRange),
    fxmapentry<&FXSpinner::onCmdGetIntRange>(MsgCommand, FXWindow::IdGetIntRange),
};

bool isUpKey(uint32_t code) { return code == KeyUp || code == KeyKeypadUp; }
bool isDownKey(uint32_t code) { return code == KeyDown || code == KeyKeypadDown; }

// Command answers sent to the arrows by their update requests.
void enableSender(FXObject* self, FXObject* sender, bool enabled) {
  sender->handle(self, fxsel(MsgCommand, enabled ? FXWindow::IdEnable : FXWindow::IdDisable),
                 nullptr);
}

void* valueData(int32_t value) { return reinterpret_cast<void*>(intptr_t(value)); }

}  // namespace

FX_REGISTER_CLASS(FXSpinner, FXPacker, spinnerMap);

FXSpinner::FXSpinner()
    : textField(reinterpret_cast<FXTextField*>(deletedMark())),
      upArrow(reinterpret_cast<FXArrowButton*>(deletedMark())),
      downArrow(reinterpret_cast<FXArrowButton*>(deletedMark())),
      rangeLow(INT_MIN),
      rangeHigh(INT_MAX),
      value(1) {}

FXSpinner::FXSpinner(FXComposite* parent, int32_t columns, FXObject* target, uint32_t selector,
                     uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXPacker(parent, options, x, y, width, height, 0, 0, 0, 0, 0, 0) {
  flags |= FlagShown | FlagEnabled;
  setTarget(target);
  setSelector(selector);
  textField = new FXTextField(this, columns, this, IdEntry, FieldOptions, 0, 0, 0, 0, padLeft,
                              padRight, padTop, padBottom);
  textField->setText(FXUnicodeString::fromUtf16(u"0"));
  upArrow = new FXArrowButton(this, this, IdIncrement, UpArrowOptions, 0, 0, 0, 0, 1, 1, 1, 1);
  downArrow =
      new FXArrowButton(this, this, IdDecrement, DownArrowOptions, 0, 0, 0, 0, 1, 1, 1, 1);
  if (options & SpinnerNoMin) rangeLow = INT_MIN;
  if (options & SpinnerNoMax) rangeHigh = INT_MAX;
}

FXSpinner::~FXSpinner() {
  textField = nullptr;
  upArrow = nullptr;
  downArrow = nullptr;
}

void FXSpinner::save(FXStream& stream) const {
  FXPacker::save(stream);
  stream.saveObject(textField);
  stream.saveObject(upArrow);
  stream.saveObject(downArrow);
  stream.save32(rangeLow);
  stream.save32(rangeHigh);
  stream.save32(incr);
  stream.save32(value);
}

void FXSpinner::load(FXStream& stream) {
  FXPacker::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  textField = static_cast<FXTextField*>(object);
  stream.loadObject(object);
  upArrow = static_cast<FXArrowButton*>(object);
  stream.loadObject(object);
  downArrow = static_cast<FXArrowButton*>(object);
  stream.load32(rangeLow);
  stream.load32(rangeHigh);
  stream.load32(incr);
  stream.load32(value);
}

void FXSpinner::create() { FXPacker::create(); }

void FXSpinner::layout() {
  const int32_t b = border;
  const int32_t half = (height - 2 * b) / 2;
  if (options & SpinnerNoText) {
    upArrow->position(b, b, width - 2 * b, half);
    downArrow->position(b, height - half - b, width - 2 * b, half);
  } else {
    const int32_t fieldWidth = width - 2 * b - ArrowWidth;
    textField->position(b, b, fieldWidth, height - 2 * b);
    upArrow->position(b + fieldWidth, b, ArrowWidth, half);
    downArrow->position(b + fieldWidth, height - half - b, ArrowWidth, half);
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXSpinner::getDefaultWidth() {
  const int32_t field = (options & SpinnerNoText) ? 0 : textField->getDefaultWidth();
  return field + 2 * border + ArrowWidth;
}

int32_t FXSpinner::getDefaultHeight(int32_t) {
  return textField->getDefaultHeight(-1) + 2 * border;
}

void FXSpinner::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintComboFrame(device, this)) return;
  paint(device, rectangle);
}

void fxswitchspinnerparts(FXPacker* spinner, bool enabled, FXWindow* field, FXWindow* up,
                          FXWindow* down) {
  if (((spinner->getFlags() & FXWindow::FlagEnabled) != 0) == enabled) return;
  if (enabled)
    spinner->FXPacker::enable();
  else
    spinner->FXPacker::disable();
  for (FXWindow* part : {field, up, down}) {
    if (enabled)
      part->enable();
    else
      part->disable();
  }
  spinner->update();
}

void FXSpinner::enable() { fxswitchspinnerparts(this, true, textField, upArrow, downArrow); }

void FXSpinner::disable() { fxswitchspinnerparts(this, false, textField, upArrow, downArrow); }

FXUnicodeString FXSpinner::valueText(int32_t number) { return fxplaindecimal(number); }

void FXSpinner::setValue(int32_t newValue) {
  if (newValue < rangeLow) newValue = rangeLow;
  if (newValue > rangeHigh) newValue = rangeHigh;
  if (newValue == value) return;
  textField->setText(valueText(newValue));
  value = newValue;
}

void FXSpinner::setRange(int32_t low, int32_t high) {
  if (low > high) fxfatal("%s::setRange: trying to set negative range.\n", getClassName());
  if (low == rangeLow && high == rangeHigh) return;
  rangeLow = low;
  rangeHigh = high;
  setValue(value);
}

void FXSpinner::setIncrement(int32_t step) {
  if (step < 1) fxfatal("%s::setIncrement: negative or zero increment specified.\n", getClassName());
  incr = step;
}

int32_t FXSpinner::cyclicStep(int64_t dividend, int64_t low, int64_t high) {
  // The truncating remainder as before; only the width changed, so a step larger than the range
  // still lands below the low and is clamped there.
  const int64_t stepped = low + dividend % (high - low + 1);
  if (stepped < low) return int32_t(low);
  return int32_t(stepped > high ? high : stepped);
}

void FXSpinner::increment() {
  if (rangeLow >= rangeHigh) return;
  const int64_t low = rangeLow, high = rangeHigh, current = value, step = incr;
  if (isCyclic()) {
    setValue(cyclicStep(current + step - low, low, high));
  } else {
    setValue(int32_t(current + step > high ? high : current + step));
  }
}

void FXSpinner::decrement() {
  if (rangeLow >= rangeHigh) return;
  const int64_t low = rangeLow, high = rangeHigh, current = value, step = incr;
  if (isCyclic()) {
    setValue(cyclicStep(high + current - step - 2 * low + 1, low, high));
  } else {
    setValue(int32_t(current - step < low ? low : current - step));
  }
}

void FXSpinner::setCyclic(bool cyclic) {
  options = cyclic ? (options | SpinnerCyclic) : (options & ~SpinnerCyclic);
}

void FXSpinner::setTextVisible(bool shown) {
  const uint32_t changed = shown ? (options & ~SpinnerNoText) : (options | SpinnerNoText);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

void FXSpinner::setSpinnerStyle(uint32_t style) {
  const uint32_t changed = (options & ~SpinnerStyleMask) | (style & SpinnerStyleMask);
  if (changed == options) return;
  options = changed;
  if (options & SpinnerNoMin) rangeLow = INT_MIN;
  if (options & SpinnerNoMax) rangeHigh = INT_MAX;
  requestLayout();
}

void FXSpinner::setFont(FXFont* font) { textField->setFont(font); }
FXFont* FXSpinner::getFont() const { return textField->getFont(); }
int32_t FXSpinner::getNumColumns() const { return textField->getColumnCount(); }
void FXSpinner::setHelpText(const FXUnicodeString& text) { textField->setHelpText(text); }
const FXUnicodeString& FXSpinner::getHelpText() const { return textField->getHelpText(); }
void FXSpinner::setTipText(const FXUnicodeString& text) { textField->setTipText(text); }
const FXUnicodeString& FXSpinner::getTipText() const { return textField->getTipText(); }
void FXSpinner::setEditable(bool editable) { textField->allowEditing(editable); }
bool FXSpinner::isEditable() const { return textField->canEdit(); }

void FXSpinner::notifyValue(uint32_t type) { notifyTarget(type, valueData(value)); }

int32_t FXSpinner::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data) != 0) return 1;
  const uint32_t code = static_cast<FXEvent*>(data)->code;
  if (isUpKey(code) || isDownKey(code)) {
    isUpKey(code) ? increment() : decrement();
    notifyValue(MsgCommand);
    return 1;
  }
  return textField->handle(sender, selector, data);
}

int32_t FXSpinner::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data) != 0) return 1;
  const uint32_t code = static_cast<FXEvent*>(data)->code;
  if (isUpKey(code) || isDownKey(code)) return 1;
  return textField->handle(sender, selector, data);
}

int32_t FXSpinner::onUpdIncrement(FXObject* sender, uint32_t, void*) {
  enableSender(this, sender, isEnabled() && (isCyclic() || value < rangeHigh));
  return 1;
}

int32_t FXSpinner::onUpdDecrement(FXObject* sender, uint32_t, void*) {
  enableSender(this, sender, isEnabled() && (isCyclic() || value > rangeLow));
  return 1;
}

int32_t FXSpinner::onCmdIncrement(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  increment();
  notifyValue(MsgCommand);
  return 1;
}

int32_t FXSpinner::onCmdDecrement(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  decrement();
  notifyValue(MsgCommand);
  return 1;
}

int32_t FXSpinner::onCmdEntry(FXObject*, uint32_t, void*) {
  setValue(textField->getText().toInt());
  notifyValue(MsgCommand);
  return 1;
}

int32_t FXSpinner::onChgEntry(FXObject*, uint32_t, void*) {
  const FXUnicodeString& text = textField->getText();
  if (text.empty()) return 1;
  int32_t typed = text.toInt();
  if (typed < rangeLow) typed = rangeLow;
  if (typed > rangeHigh) typed = rangeHigh;
  if (typed != value) {
    // The field keeps the typed text; only the value follows.
    value = typed;
    notifyValue(MsgChanged);
  }
  return 1;
}

int32_t FXSpinner::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setValue(int32_t(reinterpret_cast<intptr_t>(data)));
  return 1;
}

int32_t FXSpinner::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  setValue(*static_cast<int32_t*>(data));
  return 1;
}

int32_t FXSpinner::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = value;
  return 1;
}

int32_t FXSpinner::onCmdSetIntRange(FXObject*, uint32_t, void* data) {
  const auto* bounds = static_cast<const int32_t*>(data);
  setRange(bounds[0], bounds[1]);
  return 1;
}

int32_t FXSpinner::onCmdGetIntRange(FXObject*, uint32_t, void* data) {
  auto* bounds = static_cast<int32_t*>(data);
  bounds[0] = rangeLow;
  bounds[1] = rangeHigh;
  return 1;
}
