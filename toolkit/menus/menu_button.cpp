#include "toolkit/menus/menu_button.h"

#include <algorithm>

#include "toolkit/draw/icon.h"
#include "toolkit/io/stream.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/popup.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry menuButtonMap[] = {
    fxmapentry<&FXMenuButton::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXMenuButton::onEnter>(MsgEnter, 0),
    fxmapentry<&FXMenuButton::onLeave>(MsgLeave, 0),
    fxmapentry<&FXMenuButton::onMotion>(MsgMotion, 0),
    fxmapentry<&FXMenuButton::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXMenuButton::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXMenuButton::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXMenuButton::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMenuButton::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXMenuButton::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXMenuButton::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXMenuButton::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXMenuButton::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXMenuButton::onCmdPost>(MsgCommand, FXWindow::IdPost),
    fxmapentry<&FXMenuButton::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
};

// The triangle's long and short sides.
constexpr int32_t ArrowLong = 11;
constexpr int32_t ArrowShort = 5;
// Between an icon and a text beside it.
constexpr int32_t IconGap = 4;

}  // namespace

FX_REGISTER_CLASS(FXMenuButton, FXLabel, menuButtonMap);

FXMenuButton::FXMenuButton() = default;

FXMenuButton::FXMenuButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                           FXPopup* pane, uint32_t options, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                           int32_t padBottom)
    : FXLabel(parent, text, icon, options, x, y, width, height, padLeft, padRight, padTop,
              padBottom),
      pane(pane) {
  flags |= FlagDoubleBuffered;
}

FXMenuButton::~FXMenuButton() = default;

void FXMenuButton::save(FXStream& stream) const {
  FXLabel::save(stream);
  stream.saveObject(pane);
  stream.save32(offsetX);
  stream.save32(offsetY);
}

void FXMenuButton::load(FXStream& stream) {
  FXLabel::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  pane = static_cast<FXPopup*>(object);
  stream.load32(offsetX);
  stream.load32(offsetY);
}

void FXMenuButton::create() {
  FXLabel::create();
  if (pane != nullptr) pane->create();
}

void FXMenuButton::detach() {
  FXLabel::detach();
  if (pane != nullptr) pane->detach();
}

bool FXMenuButton::canFocus() const { return false; }

void FXMenuButton::killFocus() {
  FXLabel::killFocus();
  sendUnpost();
}

bool FXMenuButton::opensSideways() const {
  const uint32_t direction = popupDirection();
  return direction == MenuButtonLeft || direction == MenuButtonRight;
}

int32_t FXMenuButton::contentWidth() const {
  if (icon != nullptr) return icon->getWidth();
  if (options & MenuButtonNoArrow) return 0;
  return opensSideways() ? ArrowShort : ArrowLong;
}

int32_t FXMenuButton::contentHeight() const {
  if (icon != nullptr) return icon->getFrameHeight();
  if (options & MenuButtonNoArrow) return 0;
  return opensSideways() ? ArrowLong : ArrowShort;
}

int32_t FXMenuButton::getDefaultWidth() {
  if (options & MenuButtonThemed) return ThemedSize;
  int32_t inner = contentWidth();
  if ((options & IconBesideText) && !label.empty()) inner += IconGap;
  const int32_t result = std::max(inner, 0) + padLeft + padRight + 2 * border;
  const bool attachBoth = (options & MenuButtonAttachBoth) == MenuButtonAttachBoth;
  if (attachBoth && !opensSideways() && pane != nullptr)
    return std::max(result, pane->getDefaultWidth());
  return result;
}

int32_t FXMenuButton::getDefaultHeight(int32_t) {
  if (options & MenuButtonThemed) return ThemedSize;
  const int32_t result = contentHeight() + padTop + padBottom + 2 * border;
  const bool attachBoth = (options & MenuButtonAttachBoth) == MenuButtonAttachBoth;
  if (attachBoth && opensSideways() && pane != nullptr)
    return std::max(result, pane->getDefaultHeight(pane->getDefaultWidth()));
  return result;
}

bool FXMenuButton::contains(int32_t x, int32_t y) const {
  return FXLabel::contains(x, y) || fxinpostedpane(this, pane, x, y);
}

void FXMenuButton::setState(uint32_t newState) {
  if (newState == state) return;
  state = newState;
  update();
}

void FXMenuButton::replaceOptions(uint32_t mask, uint32_t bits) {
  const uint32_t changed = (options & ~mask) | (bits & mask);
  if (changed == options) return;
  options = changed;
  update();
}

void FXMenuButton::setButtonStyle(uint32_t style) { replaceOptions(MenuButtonStyleMask, style); }
void FXMenuButton::setPopupStyle(uint32_t style) { replaceOptions(MenuButtonPopupMask, style); }
void FXMenuButton::setAttachment(uint32_t attachment) {
  replaceOptions(MenuButtonAttachMask, attachment);
}
