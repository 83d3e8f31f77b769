#include "toolkit/menus/popup.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/border_drawers.h"
#include "toolkit/layout/frame.h"

static const FXMapEntry popupMap[] = {
    fxmapentry<&FXPopup::onEnter>(MsgEnter, 0),
    fxmapentry<&FXPopup::onLeave>(MsgLeave, 0),
    fxmapentry<&FXPopup::onMotion>(MsgMotion, 0),
    fxmapentry<&FXPopup::onMapped>(MsgMapped, 0),
    fxmapentry<&FXPopup::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXPopup::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXPopup::onButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXPopup::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXPopup::onButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXPopup::onButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXPopup::onButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXPopup::onButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXPopup::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXPopup::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXPopup::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXPopup::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
    fxmaprange<&FXPopup::onCmdChoice>(MsgCommand, FXPopup::IdChoice, FXPopup::IdLast - 1),
};
FX_REGISTER_CLASS(FXPopup, FXShell, popupMap);

namespace {

// The application's colours of the border.
constexpr int32_t BaseColourNumber = 0;
constexpr int32_t HiliteColourNumber = 2;
constexpr int32_t ShadowColourNumber = 3;

// The pop-up's borders: the frame's recipes, except that the double raised one has the base
// colour outside and the hilite colour inside.
void drawPopupBorder(FXPaintDevice* device, uint32_t style, const FXBorderColours& colours,
                     int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (style) {
    case FrameInset:
      fxdrawsunkenborder(device, colours, x, y, w, h);
      break;
    case FrameOutset:
      fxdrawraisedborder(device, colours, x, y, w, h);
      break;
    case FrameOutline:
      fxdrawoutlineborder(device, colours, x, y, w, h);
      break;
    case FrameEtched:
      fxdrawetchedborder(device, colours, x, y, w, h);
      break;
    case FrameDoubleInset:
      fxdrawthicksunkenborder(device, colours, x, y, w, h);
      break;
    case FrameDoubleOutset: {
      const FXBorderColours swapped{colours.hilite, colours.base, colours.shadow, colours.border};
      fxdrawthickraisedborder(device, swapped, x, y, w, h);
      break;
    }
    case FrameEmbossed:
      fxdrawembossedborder(device, colours, x, y, w, h);
      break;
    default:
      break;
  }
}

}  // namespace

FXPopup::FXPopup() = default;

FXPopup::FXPopup(FXWindow* owner, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height)
    : FXShell(owner, options, x, y, width, height), border(fxframeborderwidth(options)) {
  flags |= FlagEnabled | FlagPopup;
  FXApp* application = getApp();
  baseColor = application->getColor(BaseColourNumber);
  hiliteColor = application->getColor(HiliteColourNumber);
  shadowColor = application->getColor(ShadowColourNumber);
  borderColor = application->getColor(ShadowColourNumber);
}

FXPopup::~FXPopup() {
  baseColor.release();
  hiliteColor.release();
  shadowColor.release();
  borderColor.release();
}

bool FXPopup::isPopupKind() const { return true; }

bool FXPopup::allowsInputWhenModal() const { return true; }

void FXPopup::paint(FXPaintDevice* device, const FXRectangle&) {
  device->setForeColor(backColor.getColor());
  device->paintRect(border, border, width - 2 * border, height - 2 * border);
  const FXBorderColours colours{baseColor.getColor(), hiliteColor.getColor(),
                                shadowColor.getColor(), borderColor.getColor()};
  drawPopupBorder(device, options & FrameStyleMask, colours, 0, 0, width, height);
}

void FXPopup::tellOwnerShell(bool open) {
  if (getOwner() == nullptr) return;
  FXWindow* ownerShell = getOwner()->getShell();
  ownerShell->setPopupOpen(open);
  ownerShell->raise();
}

void FXPopup::raise() {
  tellOwnerShell(true);
  FXShell::raise();
}

void FXPopup::popup(FXWindow* owner, int32_t x, int32_t y, int32_t w, int32_t h) {
  grabOwner = owner;
  // Twice: the entries bring their state up to date before they are measured and again once
  // they stand in place.
  forceRefresh();
  const bool shrinkWrap = (options & PopupShrinkWrap) != 0;
  if (shrinkWrap || w < 2) w = getDefaultWidth();
  if (shrinkWrap || h < 2) h = getDefaultHeight(w);
  clampToRoot(x, y, w, h);
  position(x, y, w, h);
  forceRefresh();
  show();
  raise();
  if (grabOwner != nullptr) return;
  grab();
  grabKeyboard();
}

void FXPopup::popdown() {
  if (grabOwner == nullptr) ungrab();
  grabOwner = nullptr;
  hide();
  tellOwnerShell(false);
}

FXWindow* FXPopup::getGrabOwner() const {
  return grabOwner != nullptr ? grabOwner : const_cast<FXPopup*>(this);
}

void FXPopup::changeColour(FXColorValue& value, uint32_t colour) {
  value = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXPopup::setBaseColor(uint32_t colour) { changeColour(baseColor, colour); }
void FXPopup::setHiliteColor(uint32_t colour) { changeColour(hiliteColor, colour); }
void FXPopup::setShadowColor(uint32_t colour) { changeColour(shadowColor, colour); }
void FXPopup::setBorderColor(uint32_t colour) { changeColour(borderColor, colour); }

void FXPopup::setOrientation(uint32_t orientation) {
  const uint32_t changed = (orientation & PopupHorizontal) | (options & ~PopupHorizontal);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

uint32_t FXPopup::getOrientation() const { return options & PopupHorizontal; }

void FXPopup::setShrinkWrap(bool shrinkWrap) {
  options = shrinkWrap ? (options | PopupShrinkWrap) : (options & ~PopupShrinkWrap);
}

bool FXPopup::getShrinkWrap() const { return (options & PopupShrinkWrap) != 0; }

void FXPopup::setFrameStyle(uint32_t style) {
  const uint32_t changed = (style & FrameStyleMask) | (options & ~FrameStyleMask);
  if (changed == options) return;
  options = changed;
  const int32_t oldBorder = border;
  border = fxframeborderwidth(options);
  if (border != oldBorder) requestLayout();
  update();
}

uint32_t FXPopup::getFrameStyle() const { return options & FrameStyleMask; }

int32_t FXPopup::onCmdUnpost(FXObject*, uint32_t selector, void* data) {
  if (grabOwner != nullptr) {
    grabOwner->handle(this, selector, data);
  } else {
    popdown();
    if (grabbed()) ungrab();
    if (grabbedKeyboard()) ungrabKeyboard();
  }
  // Cascaded pop-ups close too.
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
    child->handle(this, fxsel(MsgCommand, IdUnpost), nullptr);
  return 1;
}

int32_t FXPopup::onUngrabbed(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgUngrabbed, data);
  handle(this, fxsel(MsgCommand, IdUnpost), nullptr);
  return 1;
}

int32_t FXPopup::onCmdChoice(FXObject*, uint32_t, void*) { return 1; }
