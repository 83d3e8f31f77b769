#include "toolkit/menus/menu_cascade.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/menus/menu_keys.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/popup.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry menuCascadeMap[] = {
    fxmapentry<&FXMenuCascade::onEnter>(MsgEnter, 0),
    fxmapentry<&FXMenuCascade::onLeave>(MsgLeave, 0),
    fxmapentry<&FXMenuCascade::onTimeout>(MsgTimeout, FXMenuCascade::IdMenuTimer),
    fxmapentry<&FXMenuCascade::onButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMenuCascade::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXMenuCascade::onButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXMenuCascade::onButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXMenuCascade::onButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXMenuCascade::onButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXMenuCascade::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXMenuCascade::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXMenuCascade::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXMenuCascade::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXMenuCascade::onActivate>(MsgActivate, 0),
    fxmapentry<&FXMenuCascade::onDeactivate>(MsgDeactivate, 0),
    fxmapentry<&FXMenuCascade::onCmdPost>(MsgCommand, FXWindow::IdPost),
    fxmapentry<&FXMenuCascade::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
};

constexpr int32_t CascadeRightPad = 16;
constexpr int32_t CascadeIconColumn = 22;
// The arrow's column at the right edge.
constexpr int32_t ArrowColumn = 16;

FXMenuMarkSet& cascadeMarks() {
  static FXMenuMarkSet set({&fxart_menu_arrow, ImageAlpha | ImageOverBackground});
  return set;
}

}  // namespace

FX_REGISTER_CLASS(FXMenuCascade, FXMenuCaption, menuCascadeMap);

FXMenuCascade::FXMenuCascade() = default;

FXMenuCascade::FXMenuCascade(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                             FXPopup* pane, uint32_t options)
    : FXMenuCaption(parent, text, icon, options | MenuEntryPlacement), pane(pane), paneAlive(pane) {
  flags |= FlagEnabled;
  padRight = CascadeRightPad;
}

// A cascade deleted while created leaves the arrow's count as a destroy would.
FXMenuCascade::~FXMenuCascade() {
  cancelTimer();
  if (flags & FlagCreated) cascadeMarks().release(getApp());
  if (options & MenuOwnsPane) delete paneAlive.get();
  pane = nullptr;
}

const FXMenuMarkSet& FXMenuCascade::marks() { return cascadeMarks(); }

void FXMenuCascade::save(FXStream& stream) const {
  FXMenuCaption::save(stream);
  stream.saveObject(pane);
}

void FXMenuCascade::load(FXStream& stream) {
  FXMenuCaption::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  pane = static_cast<FXPopup*>(object);
  paneAlive = FXWeakHandle(object);
}

void FXMenuCascade::create() {
  const bool first = !(flags & FlagCreated);
  FXMenuCaption::create();
  if (first) cascadeMarks().acquire(getApp());
  if (pane != nullptr) pane->create();
}

void FXMenuCascade::detach() {
  cancelTimer();
  if (flags & FlagCreated) cascadeMarks().forget();
  FXMenuCaption::detach();
  if (pane != nullptr) pane->detach();
}

void FXMenuCascade::destroy() {
  cancelTimer();
  if ((options & MenuOwnsPane) && paneAlive.get() != nullptr) pane->destroy();
  if (flags & FlagCreated) cascadeMarks().release(getApp());
  FXMenuCaption::destroy();
}

void FXMenuCascade::layoutContents(int32_t areaWidth) {
  FXMenuCaption::layoutContents(areaWidth);
  const FXImage* arrow = cascadeMarks().image(0);
  if (arrow == nullptr) return;
  arrowWidth = int16_t(arrow->getWidth());
  arrowHeight = int16_t(arrow->getHeight() / MenuMarkStates);
  arrowY = int16_t(padTop < height ? (height - arrowHeight) / 2 : padTop);
  arrowX = int16_t(width - ArrowColumn);
}

FXRectangle FXMenuCascade::getArrowRect() const {
  return FXRectangle(arrowX, arrowY, arrowWidth, arrowHeight);
}

int32_t FXMenuCascade::getIconWidth() {
  return std::max(FXMenuCaption::getIconWidth(), CascadeIconColumn);
}

bool FXMenuCascade::paneShown() const { return pane != nullptr && pane->isShown(); }

bool FXMenuCascade::contains(int32_t x, int32_t y) const {
  return FXMenuCaption::contains(x, y) || fxinpostedpane(this, pane, x, y);
}

void FXMenuCascade::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const uint32_t fill = highlightFill();
  beginPaint(device, fill);
  FXRegion rest = FXRegion::fromRectangle(rectangle);
  paintCaptionIcon(device, rest);
  if (const FXImage* arrow = cascadeMarks().image(0)) {
    fxdrawmenumark(device, arrow, markRow(), arrowX, arrowY);
    rest -= FXRegion::fromRect(arrowX, arrowY, arrowWidth, arrowHeight);
  }
  fillRest(device, rest, fill);
  paintCaptionText(device, rectangle, isActive());
}

void FXMenuCascade::cancelTimer() {
  if (!timer) return;
  getApp()->removeTimeout(timer);
  timer = FXTimer();
}

void FXMenuCascade::post() { handle(this, fxsel(MsgCommand, IdPost), nullptr); }

void FXMenuCascade::popPaneDown() {
  if (!paneShown()) return;
  // A cascade of the pane that has its own pane open closes it too.
  if (FXWindow* highlighted = pane->getActiveChild())
    highlighted->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  pane->popdown();
}

int32_t FXMenuCascade::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXMenuCaption::onEnter(sender, selector, data);
  if (!isEnabled()) return 1;
  if (!timer) timer = getApp()->addTimeout(getApp()->getMenuPause(), this, IdMenuTimer);
  FXWindow* highlighted = parent->getActiveChild();
  if (highlighted != nullptr && highlighted != this)
    highlighted->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  handle(this, fxsel(MsgActivate, 0), nullptr);
  parent->handle(this, selector, data);
  return 1;
}

// Towards the open sub-pane the cascade stays highlighted; anywhere else it closes.
int32_t FXMenuCascade::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXMenuCaption::onLeave(sender, selector, data);
  cancelTimer();
  bool towardsPane = false;
  if (data != nullptr) {
    const auto* event = static_cast<const FXEvent*>(data);
    towardsPane = contains(event->winX + xpos, event->winY + ypos);
  }
  if (!towardsPane) handle(this, fxsel(MsgDeactivate, 0), nullptr);
  return 1;
}

int32_t FXMenuCascade::onTimeout(FXObject*, uint32_t, void*) {
  timer = FXTimer();
  if (isActive()) post();
  return 1;
}

int32_t FXMenuCascade::onButtonPress(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  post();
  return 1;
}

// A release after a drag from the menu's title closes the whole menu.
int32_t FXMenuCascade::onButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (data != nullptr && static_cast<const FXEvent*>(data)->moved)
    parent->handle(this, fxsel(MsgCommand, IdUnpost), data);
  return 1;
}

int32_t FXMenuCascade::onKeyPress(FXObject*, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (paneShown() && pane->handle(pane, selector, data)) return 1;
  const uint32_t code = fxeventof(data)->code;
  if (fxisleftkey(code)) {
    if (!paneShown()) return 0;
    cancelTimer();
    popPaneDown();
    return 1;
  }
  if (fxisrightkey(code) && paneShown()) return 0;
  if (!fxisrightkey(code) && !fxisenterkey(code)) return 0;
  post();
  if (paneShown()) pane->handle(pane, fxsel(MsgFocusNext, 0), nullptr);
  return 1;
}

int32_t FXMenuCascade::onKeyRelease(FXObject*, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (paneShown() && pane->handle(pane, selector, data)) return 1;
  const uint32_t code = fxeventof(data)->code;
  return fxisleftkey(code) || fxisrightkey(code) || fxisenterkey(code) ? 1 : 0;
}

int32_t FXMenuCascade::onHotKeyPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (isEnabled()) post();
  return 1;
}

int32_t FXMenuCascade::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }

// With data the pane only asks whether the entry takes the highlight: a hidden or disabled one
// does not, so that the arrow keys pass over it.
int32_t FXMenuCascade::onActivate(FXObject*, uint32_t, void* data) {
  if (data != nullptr) return isEnabled() ? 1 : 0;
  setActive(true);
  return 1;
}

int32_t FXMenuCascade::onDeactivate(FXObject*, uint32_t, void*) {
  handle(this, fxsel(MsgCommand, IdUnpost), nullptr);
  setActive(false);
  return 1;
}

int32_t FXMenuCascade::onCmdPost(FXObject*, uint32_t, void* data) {
  if (data != nullptr) return 1;
  cancelTimer();
  if (pane == nullptr || pane->isShown()) return 1;
  int16_t x = int16_t(width);
  int16_t y = 0;
  translateToScreen(x, y);
  auto* parentPane = dynamic_cast<FXPopup*>(parent);
  FXWindow* grabOwner = parentPane != nullptr ? parentPane->getGrabOwner() : parent;
  pane->popup(grabOwner, x, y - 1, 0, 0);
  if (FXWindow* highlighted = pane->getActiveChild())
    highlighted->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  return 1;
}

int32_t FXMenuCascade::onCmdUnpost(FXObject*, uint32_t, void*) {
  cancelTimer();
  popPaneDown();
  return 1;
}
