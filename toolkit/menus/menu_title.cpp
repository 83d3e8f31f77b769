#include "toolkit/menus/menu_title.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/popup.h"

static const FXMapEntry menuTitleMap[] = {
    fxmapentry<&FXMenuTitle::onEnter>(MsgEnter, 0),
    fxmapentry<&FXMenuTitle::onLeave>(MsgLeave, 0),
    fxmapentry<&FXMenuTitle::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMenuTitle::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXWindow::onAnswerZero>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXWindow::onAnswerZero>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXWindow::onAnswerZero>(MsgRightButtonPress, 0),
    fxmapentry<&FXWindow::onAnswerZero>(MsgRightButtonRelease, 0),
    fxmapentry<&FXMenuTitle::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXMenuTitle::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXMenuTitle::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXMenuTitle::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXMenuTitle::onActivate>(MsgActivate, 0),
    fxmapentry<&FXMenuTitle::onDeactivate>(MsgDeactivate, 0),
    fxmapentry<&FXMenuTitle::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXMenuTitle::onCmdPost>(MsgCommand, FXWindow::IdPost),
    fxmapentry<&FXMenuTitle::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
};
FX_REGISTER_CLASS(FXMenuTitle, FXMenuCaption, menuTitleMap);

namespace {

// The application's fore colour.
constexpr int32_t ForeColourNumber = 6;
// Room around text and icon, and between them.
constexpr int32_t TitleMarginWidth = 12;
constexpr int32_t TitleMarginHeight = 4;
constexpr int32_t TitleIconGap = 5;

}  // namespace

FXMenuTitle::FXMenuTitle() = default;

FXMenuTitle::FXMenuTitle(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                         FXPopup* pane, uint32_t options)
    : FXMenuCaption(parent, text, icon, options), pane(pane), paneAlive(pane) {
  flags |= FlagEnabled;
  textColor = getApp()->getColor(ForeColourNumber);
}

FXMenuTitle::~FXMenuTitle() {
  if ((options & MenuOwnsPane) != 0) delete paneAlive.get();
  pane = nullptr;
}

void FXMenuTitle::save(FXStream& stream) const {
  FXMenuCaption::save(stream);
  stream.saveObject(pane);
}

void FXMenuTitle::load(FXStream& stream) {
  FXMenuCaption::load(stream);
  FXObject* loaded = nullptr;
  stream.loadObject(loaded);
  pane = nullptr;
  paneAlive = FXWeakHandle();
  if (loaded == nullptr) return;
  // A reference of another class is bad data: the title stays without a pane.
  if (!loaded->isMemberOf(&FXPopup::classSlot)) {
    stream.setError(StreamBadFormat);
    return;
  }
  pane = static_cast<FXPopup*>(loaded);
  paneAlive = FXWeakHandle(pane);
}

void FXMenuTitle::create() {
  FXMenuCaption::create();
  if (pane != nullptr) pane->create();
}

void FXMenuTitle::detach() {
  FXMenuCaption::detach();
  if (pane != nullptr) pane->detach();
}

void FXMenuTitle::destroy() {
  if ((options & MenuOwnsPane) != 0 && paneAlive.get() != nullptr) pane->destroy();
  FXMenuCaption::destroy();
}

int32_t FXMenuTitle::getDefaultWidth() {
  const int32_t textWidth = label.empty() ? 0 : font->getTextWidth(label);
  const int32_t iconWidth = icon != nullptr ? icon->getWidth() : 0;
  const int32_t gap = (textWidth != 0 && iconWidth != 0) ? TitleIconGap : 0;
  return textWidth + iconWidth + gap + TitleMarginWidth;
}

int32_t FXMenuTitle::getDefaultHeight(int32_t) {
  const int32_t textHeight = label.empty() ? 0 : font->getFontHeight();
  const int32_t iconHeight = icon != nullptr ? icon->getFrameHeight() : 0;
  return std::max(textHeight, iconHeight) + TitleMarginHeight;
}

void FXMenuTitle::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!getApp()->getTheme()->paintMenuTitle(device, this)) paint(device, rectangle);
}

bool FXMenuTitle::contains(int32_t x, int32_t y) const {
  return FXMenuCaption::contains(x, y) || fxinpostedpane(this, pane, x, y);
}

bool FXMenuTitle::paneShown() const { return pane != nullptr && pane->isShown(); }
