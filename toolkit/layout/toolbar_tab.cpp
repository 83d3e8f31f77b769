#include "toolkit/layout/toolbar_tab.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/draw/image.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"

static const FXMapEntry toolbarTabMap[] = {
    fxmapentry<&FXToolbarTab::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXToolbarTab::onEnter>(MsgEnter, 0),
    fxmapentry<&FXToolbarTab::onLeave>(MsgLeave, 0),
    fxmapentry<&FXToolbarTab::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXToolbarTab::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXToolbarTab::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXToolbarTab::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXToolbarTab::onKeyRelease>(MsgKeyRelease, 0),
    fxmaprange<&FXToolbarTab::onCmdCollapse>(MsgCommand, FXToolbarTab::IdCollapse,
                                             FXToolbarTab::IdUncollapse),
    fxmaprange<&FXToolbarTab::onUpdCollapse>(MsgUpdate, FXToolbarTab::IdCollapse,
                                             FXToolbarTab::IdUncollapse),
};
FX_REGISTER_CLASS(FXToolbarTab, FXFrame, toolbarTabMap);

namespace {

constexpr uint32_t DefaultActiveColour = 0xFFE09C96u;
constexpr int32_t TabPad = 2;
// The tab's thickness, and its length beside a missing neighbour.
constexpr int32_t TabThickness = 9;
constexpr int32_t LengthWithoutNeighbour = 24;
// Asked of a neighbour for its height: a width of 0 or less lets a bar keep one line.
constexpr int32_t AnyWidth = -1;

bool isSpace(const void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr && fxisspacekey(event->code);
}

}  // namespace

FXToolbarTab::FXToolbarTab() = default;

FXToolbarTab::FXToolbarTab(FXComposite* parent, FXObject* target, uint32_t message,
                           uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height)
    : FXFrame(parent, options, x, y, width, height, TabPad, TabPad, TabPad, TabPad),
      activeColor(DefaultActiveColour) {
  flags |= FlagEnabled | FlagDoubleBuffered;
  setTarget(target);
  setSelector(message);
}

FXToolbarTab::~FXToolbarTab() {
  // The skins came from the application's loader, which may keep them in a cache of its own and
  // free them when it ends: they go back through the application, never deleted here.
  FXApp* application = getApp();
  if (application == nullptr) return;
  for (FXImage* image : {expandedSkin, collapsedSkin, dotsImage})
    if (image != nullptr) application->releaseObject(image);
}

void FXToolbarTab::save(FXStream& stream) const {
  FXFrame::save(stream);
  fxsavecolouritem(stream, activeColor);
}

void FXToolbarTab::load(FXStream& stream) {
  FXFrame::load(stream);
  fxloadcolouritem(stream, activeColor);
}

FXWindow* FXToolbarTab::neighbour() const { return next != nullptr ? next : prev; }

int32_t FXToolbarTab::getDefaultWidth() {
  FXWindow* other = neighbour();
  if (vertical()) {
    if (collapsed) return TabThickness;
    return other != nullptr ? other->getDefaultWidth() : LengthWithoutNeighbour;
  }
  if (!collapsed) return TabThickness;
  return other != nullptr ? other->getDefaultHeight(AnyWidth) : LengthWithoutNeighbour;
}

int32_t FXToolbarTab::getDefaultHeight(int32_t) {
  FXWindow* other = neighbour();
  if (vertical()) {
    if (!collapsed) return TabThickness;
    return other != nullptr ? other->getDefaultWidth() : LengthWithoutNeighbour;
  }
  if (collapsed) return TabThickness;
  return other != nullptr ? other->getDefaultHeight(AnyWidth) : LengthWithoutNeighbour;
}

void FXToolbarTab::enable() {
  if (flags & FlagEnabled) return;
  FXFrame::enable();
  update();
}

void FXToolbarTab::disable() {
  if (!(flags & FlagEnabled)) return;
  FXFrame::disable();
  update();
}

void FXToolbarTab::collapse(bool fold) {
  if (fold == collapsed) return;
  if (FXWindow* other = neighbour()) {
    if (fold)
      other->hide();
    else
      other->show();
  }
  collapsed = fold;
  requestLayout();
  update();
}

void FXToolbarTab::setTabStyle(uint32_t style) {
  const uint32_t changed = (options & ~ToolbarTabVertical) | (style & ToolbarTabVertical);
  if (changed == options) return;
  options = changed;
  update();
}

void FXToolbarTab::setActiveColor(uint32_t colour) {
  if (colour == activeColor.getColor()) return;
  activeColor = FXColorValue(colour);
  update();
}

void FXToolbarTab::press(bool on) {
  down = on;
  if (on) {
    flags |= FlagPressed;
    flags &= ~uint32_t(FlagUpdate);
  } else {
    flags &= ~uint32_t(FlagPressed);
    flags |= FlagUpdate;
  }
  update();
}

void FXToolbarTab::toggle() {
  collapse(!collapsed);
  if (FXObject* object = getTarget())
    object->handle(this, fxsel(MsgCommand, message),
                   reinterpret_cast<void*>(intptr_t(collapsed ? 1 : 0)));
}

int32_t FXToolbarTab::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUpdate(sender, selector, data);
  FXWindow* other = neighbour();
  if (other == nullptr) return 1;
  bool changed = false;
  if (other->isShown() && collapsed) {
    collapsed = false;
    changed = true;
  } else if (!other->isShown() && !collapsed) {
    collapsed = true;
    changed = true;
  }
  if (changed) {
    update();
    requestLayout();
  }
  return 1;
}

int32_t FXToolbarTab::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onEnter(sender, selector, data);
  if (!isEnabled()) return 1;
  if (pressed()) down = true;
  update();
  return 1;
}

int32_t FXToolbarTab::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onLeave(sender, selector, data);
  if (!isEnabled()) return 1;
  if (pressed()) down = false;
  update();
  return 1;
}

int32_t FXToolbarTab::onLeftButtonPress(FXObject* sender, uint32_t selector, void* data) {
  if (FXWindow::onButtonPress(sender, selector, data) || !isEnabled()) return 0;
  if (pressed()) return 0;
  press(true);
  return 1;
}

int32_t FXToolbarTab::onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data) {
  const bool wasDown = down;
  if (FXWindow::onButtonRelease(sender, selector, data) || !isEnabled()) return 0;
  if (!pressed()) return 0;
  press(false);
  if (wasDown) toggle();
  return 1;
}

int32_t FXToolbarTab::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUngrabbed(sender, selector, data);
  press(false);
  return 1;
}

int32_t FXToolbarTab::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled() || pressed()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  if (!isSpace(data)) return 0;
  press(true);
  return 1;
}

int32_t FXToolbarTab::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled() || !pressed()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  if (!isSpace(data)) return 0;
  press(false);
  toggle();
  return 1;
}

int32_t FXToolbarTab::onCmdCollapse(FXObject*, uint32_t selector, void*) {
  collapse(fxselid(selector) == IdCollapse);
  return 1;
}

int32_t FXToolbarTab::onUpdCollapse(FXObject* sender, uint32_t selector, void*) {
  const bool checked = fxselid(selector) == IdCollapse ? collapsed : !collapsed;
  sender->handle(this, fxsel(MsgCommand, checked ? FXWindow::IdCheck : FXWindow::IdUncheck),
                 nullptr);
  return 1;
}
