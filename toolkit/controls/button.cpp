#include "toolkit/controls/button.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/theme.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry buttonMap[] = {
    fxmapentry<&FXButton::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXButton::onEnter>(MsgEnter, 0),
    fxmapentry<&FXButton::onLeave>(MsgLeave, 0),
    fxmapentry<&FXButton::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXButton::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXButton::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXButton::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXButton::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXButton::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXButton::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXButton::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXButton::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXButton::onCheck>(MsgCommand, FXWindow::IdCheck),
    fxmapentry<&FXButton::onUncheck>(MsgCommand, FXWindow::IdUncheck),
    fxmapentry<&FXButton::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXButton::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXButton::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
};

// The standard cursors of a link under the pointer and of the normal pointer.
constexpr uint32_t LinkCursor = 1;
constexpr uint32_t NormalCursor = 0;

// Only these keys push a button, and only without Control or Alt.
bool isPushKey(const FXEvent* event) {
  switch (event->code) {
    case 0x20:
    case 0x7F80:
    case 0xFF0D:
    case 0x7F8D:
      return true;
    default:
      return false;
  }
}

bool hasBlockingModifier(const FXEvent* event) {
  return (event->state & (FXStateControl | FXStateAlt)) != 0;
}

bool themeTracksHover(FXApp* application) {
  return application->getTheme()->repaintOnFocus(nullptr);
}

}  // namespace

FX_REGISTER_CLASS(FXButton, FXLabel, buttonMap);

FXButton::FXButton() = default;

FXButton::FXButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                   FXObject* target, uint32_t selector, uint32_t options, int32_t x, int32_t y,
                   int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                   int32_t padTop, int32_t padBottom)
    : FXLabel(parent, text, icon, options, x, y, width, height, padLeft, padRight, padTop,
              padBottom) {
  setTarget(target);
  setSelector(selector);
  flags |= FlagKeepsReturn | FlagDoubleBuffered;
  if (options & ButtonDefault) flags |= FlagDefault;
  if (options & ButtonInitial) {
    setInitial(true);
    flags |= FlagDefault;
  }
  if (options & ButtonLink) backColor = FXColorValue(0xffffffffu);
}

// A button deleted while created leaves the count as a destroy would, so the shared skins go
// with the last one.
FXButton::~FXButton() {
  if (flags & FlagCreated) uncountCreated();
}

void FXButton::create() {
  if (!(flags & FlagCreated)) countCreated();
  FXLabel::create();
  if (options & ButtonDefault) setDefault(1);
}

void FXButton::destroy() {
  if (flags & FlagCreated) uncountCreated();
  FXLabel::destroy();
}

bool FXButton::canFocus() const { return !(options & ButtonToolbar); }

void FXButton::setFocus() {
  FXLabel::setFocus();
  if (options & ButtonDefault) setDefault(1);
  update();
}

void FXButton::killFocus() {
  FXLabel::killFocus();
  if (options & ButtonDefault) setDefault(2);
  update();
}

void FXButton::enable() {
  FXLabel::enable();
  if (options & ButtonAutoHide) {
    show();
    requestLayout();
  }
}

void FXButton::disable() {
  if (options & ButtonAutoHide) {
    hide();
    requestLayout();
  }
  FXLabel::disable();
}

void FXButton::changeState(uint8_t newState) {
  if (newState == state) return;
  state = newState;
  update();
}

void FXButton::setPushStyle(uint32_t style) {
  const uint32_t changed = (options & ~ButtonStyleMask) | (style & ButtonStyleMask);
  if (changed == options) return;
  options = changed;
  update();
}

void FXButton::sendCommand() {
  if (getTarget() != nullptr) notifyTarget(MsgCommand, getUserData());
}

void FXButton::endPress() {
  flags &= ~uint32_t(FlagPressed);
  flags |= FlagUpdate;
  if (state != StateEngaged) changeState(StateUp);
}

void FXButton::beginPress() {
  if (state != StateEngaged) changeState(StateDown);
  flags |= FlagPressed;
  flags &= ~uint32_t(FlagUpdate);
}

void FXButton::repaintForHover() {
  if (themeTracksHover(getApp()) || (options & ButtonToolbar)) update();
}

int32_t FXButton::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (FXLabel::onUpdate(sender, selector, data)) return 1;
  if ((options & ButtonAutoHide) && isShown()) {
    hide();
    requestLayout();
  }
  if (options & ButtonAutoGray) disable();
  return 1;
}

// While pressed, the state follows the pointer in and out; a link shows its underline and the
// hand only under the pointer.
void FXButton::pointerCrossed(bool entered) {
  if (!isEnabled()) return;
  if ((flags & FlagPressed) && state != StateEngaged) {
    changeState(entered ? StateDown : StateUp);
  } else if (options & ButtonLink) {
    if (entered)
      labelState |= LabelUnderlineAll;
    else
      labelState &= ~LabelUnderlineAll;
    FXCursor* cursor = getApp()->getCursor(entered ? LinkCursor : NormalCursor);
    setDefaultCursor(cursor);
    setDragCursor(cursor);
    update();
  }
  repaintForHover();
}

int32_t FXButton::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onEnter(sender, selector, data);
  pointerCrossed(true);
  return 1;
}

int32_t FXButton::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onLeave(sender, selector, data);
  pointerCrossed(false);
  return 1;
}

int32_t FXButton::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusIn(sender, selector, data);
  if (themeTracksHover(getApp())) update();
  return 1;
}

int32_t FXButton::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusOut(sender, selector, data);
  if (themeTracksHover(getApp())) update();
  return 1;
}

int32_t FXButton::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onUngrabbed(sender, selector, data);
  endPress();
  return 1;
}

int32_t FXButton::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed)) return 0;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  beginPress();
  return 1;
}

int32_t FXButton::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  const uint8_t was = state;
  if (grabbed()) ungrab();
  if (!isEnabled() || !(flags & FlagPressed)) return 0;
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  endPress();
  if (was != StateUp) sendCommand();
  return 1;
}

int32_t FXButton::onKeyPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (hasBlockingModifier(event)) return 0;
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  const bool pushKey = isPushKey(event);
  if (pushKey && (flags & FlagPressed)) return 1;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  if (!pushKey) return 0;
  beginPress();
  return 1;
}

int32_t FXButton::onKeyRelease(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (hasBlockingModifier(event)) return 0;
  const uint8_t was = state;
  if (!isEnabled()) return 0;
  const bool pushKey = isPushKey(event);
  if (pushKey && !(flags & FlagPressed)) return 1;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  if (!pushKey) return 0;
  endPress();
  if (was != StateUp) sendCommand();
  return 1;
}

// The command goes out on the press. The button counts as pressed until the release, so the
// repeats of a held key send nothing more.
int32_t FXButton::onHotKeyPress(FXObject*, uint32_t, void*) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || (flags & FlagPressed) || getTarget() == nullptr) return 1;
  flags |= FlagPressed;
  flags &= ~uint32_t(FlagUpdate);
  sendCommand();
  return 1;
}

int32_t FXButton::onHotKeyRelease(FXObject*, uint32_t, void*) {
  if (isEnabled() && (flags & FlagPressed)) endPress();
  return 1;
}

int32_t FXButton::onCheck(FXObject*, uint32_t, void*) {
  changeState(StateEngaged);
  return 1;
}

int32_t FXButton::onUncheck(FXObject*, uint32_t, void*) {
  changeState(StateUp);
  return 1;
}

int32_t FXButton::onCmdSetValue(FXObject*, uint32_t, void* data) {
  changeState(uint8_t(reinterpret_cast<uintptr_t>(data)));
  return 1;
}

int32_t FXButton::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  changeState(uint8_t(*static_cast<const int32_t*>(data)));
  return 1;
}

int32_t FXButton::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = state;
  return 1;
}
