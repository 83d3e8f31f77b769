#include "toolkit/controls/arrow_button.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/arrow_skins.h"
#include "toolkit/controls/press_keys.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

const FXMapEntry arrowButtonMap[] = {
    fxmapentry<&FXArrowButton::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXArrowButton::onEnter>(MsgEnter, 0),
    fxmapentry<&FXArrowButton::onLeave>(MsgLeave, 0),
    fxmapentry<&FXArrowButton::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXArrowButton::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXArrowButton::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXArrowButton::onRepeat>(MsgTimeout, FXArrowButton::IdRepeat),
    fxmapentry<&FXArrowButton::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXArrowButton::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXArrowButton::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXArrowButton::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
};

// The application's text colour, which the triangle takes.
constexpr int32_t ArrowColourNumber = 6;
// The skinned look's fixed width.
constexpr int32_t SkinnedWidth = 13;

int32_t createdArrowButtons = 0;

void* commandData() { return reinterpret_cast<void*>(intptr_t(1)); }

bool isSpace(const void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr && fxisspacekey(event->code);
}

}  // namespace

FX_REGISTER_CLASS(FXArrowButton, FXFrame, arrowButtonMap);

FXArrowButton::FXArrowButton() : arrowColor(0, FXColorValue::OwnedCell) { flags |= FlagEnabled; }

FXArrowButton::FXArrowButton(FXComposite* parent, FXObject* target, uint32_t selector,
                             uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  setTarget(target);
  setSelector(selector);
  flags |= FlagDoubleBuffered | FlagEnabled;
  arrowColor = getApp()->getColor(ArrowColourNumber);
}

FXArrowButton::~FXArrowButton() {
  stopRepeat();
  // A created button deleted without destroy still gives up its share of the skins.
  uncountCreated();
  arrowColor.release();
}

void FXArrowButton::save(FXStream& stream) const {
  FXFrame::save(stream);
  fxsavecolouritem(stream, arrowColor);
  stream.save32(arrowSize);
}

void FXArrowButton::load(FXStream& stream) {
  FXFrame::load(stream);
  fxloadcolouritem(stream, arrowColor);
  stream.load32(arrowSize);
}

void FXArrowButton::create() {
  if ((flags & FlagCreated) == 0) ++createdArrowButtons;
  FXFrame::create();
}

void FXArrowButton::destroy() {
  uncountCreated();
  FXFrame::destroy();
}

void FXArrowButton::uncountCreated() {
  if ((flags & FlagCreated) == 0) return;
  if (--createdArrowButtons == 0) fxreleasearrowskins(getApp());
}

int32_t FXArrowButton::createdCount() { return createdArrowButtons; }

int32_t FXArrowButton::getDefaultWidth() {
  if (fxpaintchoice() == FXPaintChoice::PaintEvent) return SkinnedWidth;
  return padLeft + padRight + arrowSize + 2 * border;
}

int32_t FXArrowButton::getDefaultHeight(int32_t) {
  return padTop + padBottom + arrowSize + 2 * border;
}

void FXArrowButton::enable() {
  if (flags & FlagEnabled) return;
  FXFrame::enable();
  update();
}

void FXArrowButton::disable() {
  if ((flags & FlagEnabled) == 0) return;
  FXFrame::disable();
  update();
}

void FXArrowButton::setState(bool pressedIn) {
  if (down == pressedIn) return;
  down = pressedIn;
  update();
}

void FXArrowButton::setArrowStyle(uint32_t style) {
  const uint32_t changed = (options & ~ArrowStyleMask) | (style & ArrowStyleMask);
  if (changed == options) return;
  options = changed;
  update();
}

void FXArrowButton::setJustify(uint32_t mode) {
  const uint32_t changed = (options & ~ArrowJustifyMask) | (mode & ArrowJustifyMask);
  if (changed == options) return;
  options = changed;
  update();
}

void FXArrowButton::setArrowSize(int32_t size) {
  if (size == arrowSize) return;
  arrowSize = size;
  requestLayout();
}

void FXArrowButton::setArrowColor(uint32_t colour) {
  if (colour == arrowColor.getColor()) return;
  arrowColor.setColor(colour);
  update();
}

int32_t FXArrowButton::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onUpdate(sender, selector, data) != 0) return 1;
  if ((options & ArrowAutoHide) && isShown()) {
    hide();
    requestLayout();
  }
  if (options & ArrowAutoGray) disable();
  return 1;
}

int32_t FXArrowButton::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onEnter(sender, selector, data);
  if (isEnabled() && (flags & FlagPressed)) down = true;
  update();
  return 1;
}

int32_t FXArrowButton::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onLeave(sender, selector, data);
  if (isEnabled() && (flags & FlagPressed)) down = false;
  update();
  return 1;
}

int32_t FXArrowButton::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed)) return 0;
  if (!grabbed()) grab();
  if (notifyTarget(MsgLeftButtonPress, data) != 0) return 1;
  arm();
  return 1;
}

int32_t FXArrowButton::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  const bool owed = disarm();
  if (grabbed()) ungrab();
  if ((flags & FlagPressed) == 0) return 0;
  if (isEnabled() && notifyTarget(MsgLeftButtonRelease, data) != 0) return 1;
  finishPress(owed);
  return 1;
}

int32_t FXArrowButton::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onUngrabbed(sender, selector, data);
  stopRepeat();
  setState(false);
  fired = false;
  flags = (flags & ~uint32_t(FlagPressed)) | FlagUpdate;
  return 1;
}

int32_t FXArrowButton::onRepeat(FXObject*, uint32_t, void*) {
  // The handle named the timer that just fired.
  repeatTimer = FXTimer{};
  if (!isEnabled()) return 1;
  repeatTimer = getApp()->addTimeout(getApp()->getScrollSpeed(), this, IdRepeat);
  if (down) notifyTarget(MsgCommand, commandData());
  fired = true;
  return 1;
}

int32_t FXArrowButton::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed)) return 0;
  if (notifyTarget(MsgKeyPress, data) != 0) return 1;
  if (!isSpace(data)) return 0;
  arm();
  return 1;
}

int32_t FXArrowButton::onKeyRelease(FXObject*, uint32_t, void* data) {
  const bool owed = disarm();
  if ((flags & FlagPressed) == 0) return 0;
  if (isEnabled() && notifyTarget(MsgKeyRelease, data) != 0) return 1;
  if (!isSpace(data)) return 0;
  finishPress(owed);
  return 1;
}

int32_t FXArrowButton::onHotKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (isEnabled() && (flags & FlagPressed) == 0) arm();
  return 1;
}

int32_t FXArrowButton::onHotKeyRelease(FXObject*, uint32_t, void*) {
  const bool owed = disarm();
  if (flags & FlagPressed) finishPress(owed);
  return 1;
}

void FXArrowButton::arm() {
  if (options & ArrowRepeat)
    repeatTimer = getApp()->addTimeout(getApp()->getScrollDelay(), this, IdRepeat);
  setState(true);
  fired = false;
  flags = (flags & ~uint32_t(FlagUpdate)) | FlagPressed;
}

bool FXArrowButton::disarm() {
  const bool owed = !fired && down;
  stopRepeat();
  return owed;
}

void FXArrowButton::finishPress(bool owed) {
  setState(false);
  fired = false;
  flags = (flags & ~uint32_t(FlagPressed)) | FlagUpdate;
  if (isEnabled() && owed) notifyTarget(MsgCommand, commandData());
}

void FXArrowButton::stopRepeat() {
  if (!repeatTimer) return;
  getApp()->removeTimeout(repeatTimer);
  repeatTimer = FXTimer{};
}
