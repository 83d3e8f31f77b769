#include "toolkit/controls/indicator_label.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

// The application's back colour, which the inside of the indicator takes.
constexpr int32_t InsideColourNumber = 5;
// The indicator's size when the theme has none.
constexpr int32_t PlainIndicatorSize = 13;

bool tracksHover(const FXApp* application) {
  FXTheme* theme = application->getTheme();
  return theme != nullptr && theme->repaintOnFocus(nullptr);
}

uint32_t keyCode(const void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr ? event->code : 0;
}

}  // namespace

FXIndicatorLabel::FXIndicatorLabel(Kind kind) : kind(kind) {}

FXIndicatorLabel::FXIndicatorLabel(Kind kind, FXComposite* parent, const FXUnicodeString& text,
                                   FXObject* target, uint32_t selector, uint32_t options, int32_t x,
                                   int32_t y, int32_t width, int32_t height, int32_t padLeft,
                                   int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXLabel(parent, text, nullptr, options, x, y, width, height, padLeft, padRight, padTop,
              padBottom),
      kind(kind) {
  setTarget(target);
  setSelector(selector);
  indicatorColor = getApp()->getColor(InsideColourNumber);
}

FXIndicatorLabel::~FXIndicatorLabel() = default;

void FXIndicatorLabel::save(FXStream& stream) const {
  FXLabel::save(stream);
  fxsavecolouritem(stream, indicatorColor);
}

void FXIndicatorLabel::load(FXStream& stream) {
  FXLabel::load(stream);
  fxloadcolouritem(stream, indicatorColor);
}

int32_t FXIndicatorLabel::indicatorSize() const {
  FXTheme* theme = getApp()->getTheme();
  int32_t size = 0;
  if (theme != nullptr && theme->markBoxSize(size, int32_t(kind))) return size;
  return PlainIndicatorSize;
}

int32_t FXIndicatorLabel::getIconSize() { return indicatorSize(); }
int32_t FXIndicatorLabel::getIconWidth() { return indicatorSize(); }
int32_t FXIndicatorLabel::getIconHeight() { return indicatorSize(); }

void FXIndicatorLabel::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXTheme* theme = getApp()->getTheme();
  if (theme != nullptr && theme->paintMark(device, this, int32_t(kind), check)) return;
  paint(device, rectangle);
}

void FXIndicatorLabel::storeCheck(uint8_t value) {
  if (check == value) return;
  check = value;
  update();
}

void FXIndicatorLabel::storeIndicatorColor(uint32_t colour) {
  if (indicatorColor.getColor() == colour) return;
  indicatorColor.setColor(colour);
  update();
}

void FXIndicatorLabel::setIndicatorStyle(uint32_t style) {
  const uint32_t changed = (options & ~IndicatorStyleMask) | (style & IndicatorStyleMask);
  if (changed == options) return;
  options = changed;
  update();
}

int32_t FXIndicatorLabel::sendValue() {
  return notifyTarget(MsgCommand, reinterpret_cast<void*>(uintptr_t(check)));
}

void FXIndicatorLabel::repaintIndicator() {
  if (tracksHover(getApp())) updateRect(iconX, iconY, iconWidth, iconHeight);
}

void FXIndicatorLabel::repaintAfterInput() { repaintIndicator(); }

int32_t FXIndicatorLabel::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (FXLabel::onUpdate(sender, selector, data) != 0) return 1;
  if ((options & IndicatorAutoHide) && isShown()) {
    hide();
    requestLayout();
  }
  if (options & IndicatorAutoGray) disable();
  return 1;
}

int32_t FXIndicatorLabel::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onEnter(sender, selector, data);
  if (isEnabled() && (flags & FlagPressed)) storeCheck(pressedValue());
  repaintIndicator();
  return 1;
}

int32_t FXIndicatorLabel::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onLeave(sender, selector, data);
  if (isEnabled() && (flags & FlagPressed)) storeCheck(checkAtPress);
  repaintIndicator();
  return 1;
}

int32_t FXIndicatorLabel::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusIn(sender, selector, data);
  updateRect(border, border, width - 2 * border, height - 2 * border);
  return 1;
}

int32_t FXIndicatorLabel::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusOut(sender, selector, data);
  updateRect(border, border, width - 2 * border, height - 2 * border);
  return 1;
}

int32_t FXIndicatorLabel::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onUngrabbed(sender, selector, data);
  storeCheck(checkAtPress);
  flags = (flags & ~uint32_t(FlagPressed)) | FlagUpdate;
  repaintIndicator();
  return 1;
}

int32_t FXIndicatorLabel::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed)) return 0;
  if (!grabbed()) grab();
  if (notifyTarget(MsgLeftButtonPress, data) != 0) return 1;
  beginPress();
  repaintAfterInput();
  return 1;
}

int32_t FXIndicatorLabel::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  // The press grabbed the pointer even when the target took it: the release always lets go.
  if (grabbed()) ungrab();
  if (!isEnabled() || (flags & FlagPressed) == 0) return 0;
  if (notifyTarget(MsgLeftButtonRelease, data) != 0) return 1;
  if (endPress()) announceChange();
  repaintAfterInput();
  return 1;
}

int32_t FXIndicatorLabel::onKeyPress(FXObject*, uint32_t, void* data) {
  if (modifiersBlock(data)) return 0;
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed)) return 0;
  if (notifyTarget(MsgKeyPress, data) != 0) return 1;
  if (!pressesOnKey(keyCode(data))) return 0;
  beginPress();
  repaintAfterInput();
  return 1;
}

int32_t FXIndicatorLabel::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (modifiersBlock(data)) return 0;
  if (!isEnabled() || (flags & FlagPressed) == 0) return 0;
  if (notifyTarget(MsgKeyRelease, data) != 0) return 1;
  if (!pressesOnKey(keyCode(data))) return 0;
  if (endPress()) announceChange();
  repaintAfterInput();
  return 1;
}

int32_t FXIndicatorLabel::onHotKeyPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~uint32_t(FlagTip);
  if (isEnabled() && (flags & FlagPressed) == 0) {
    beginPress();
    repaintIndicator();
  }
  return 1;
}

int32_t FXIndicatorLabel::onHotKeyRelease(FXObject*, uint32_t, void*) {
  flags &= ~uint32_t(FlagTip);
  if (isEnabled() && (flags & FlagPressed)) {
    if (endPress()) announceChange();
    repaintIndicator();
  }
  return 1;
}

int32_t FXIndicatorLabel::onCmdCheck(FXObject*, uint32_t, void*) {
  storeCheck(CheckOn);
  return 1;
}

int32_t FXIndicatorLabel::onCmdUncheck(FXObject*, uint32_t, void*) {
  storeCheck(CheckOff);
  return 1;
}

int32_t FXIndicatorLabel::onCmdUnknown(FXObject*, uint32_t, void*) {
  storeCheck(CheckUnknown);
  return 1;
}

int32_t FXIndicatorLabel::onCmdSetValue(FXObject*, uint32_t, void* data) {
  storeCheck(uint8_t(reinterpret_cast<uintptr_t>(data)));
  return 1;
}

int32_t FXIndicatorLabel::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  storeCheck(uint8_t(*static_cast<const int32_t*>(data)));
  return 1;
}

int32_t FXIndicatorLabel::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = check;
  return 1;
}

void FXIndicatorLabel::beginPress() {
  checkAtPress = check;
  storeCheck(pressedValue());
  flags = (flags & ~uint32_t(FlagUpdate)) | FlagPressed;
}

bool FXIndicatorLabel::endPress() {
  flags = (flags & ~uint32_t(FlagPressed)) | FlagUpdate;
  return check != checkAtPress;
}

bool FXIndicatorLabel::modifiersBlock(const void* data) const {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr && (event->state & (FXStateControl | FXStateAlt)) != 0;
}

void FXIndicatorLabel::paintCaption(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (label.empty()) return;
  device->setTextFont(font);
  if (!isEnabled()) {
    drawEtchedLabel(device, rectangle, true);
    return;
  }
  device->setForeColor(textColor.getColor());
  drawLabel(device, rectangle, true);
  if (hasFocus()) {
    device->setBackColor(backColor.getColor());
    device->drawFocusRect(textX - 1, textY - 1, textWidth + 2, textHeight + 2);
  }
}
