#include "toolkit/menus/menu_separator.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry menuSeparatorMap[] = {
    fxmapentry<&FXMenuSeparator::onUpdate>(MsgUpdate, 0),
};

constexpr int32_t SeparatorHiliteNumber = 2;
constexpr int32_t SeparatorShadowNumber = 3;
constexpr int32_t SeparatorWidth = 38;
constexpr int32_t SeparatorHeight = 2;

// The nearest preceding sibling that is shown, none when there is none.
FXWindow* shownPredecessor(const FXWindow* window) {
  FXWindow* sibling = window->getPrev();
  while (sibling != nullptr && !sibling->isShown()) sibling = sibling->getPrev();
  return sibling;
}

}  // namespace

FX_REGISTER_CLASS(FXMenuSeparator, FXWindow, menuSeparatorMap);

FXMenuSeparator::FXMenuSeparator() = default;

FXMenuSeparator::FXMenuSeparator(FXComposite* parent, uint32_t options)
    : FXWindow(parent, options, 0, 0, 0, 0) {
  flags |= FlagShown;
  hiliteColor = getApp()->getColor(SeparatorHiliteNumber);
  shadowColor = getApp()->getColor(SeparatorShadowNumber);
}

FXMenuSeparator::~FXMenuSeparator() {
  hiliteColor.release();
  shadowColor.release();
}

void FXMenuSeparator::save(FXStream& stream) const {
  FXWindow::save(stream);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
}

void FXMenuSeparator::load(FXStream& stream) {
  FXWindow::load(stream);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
}

int32_t FXMenuSeparator::getDefaultWidth() { return SeparatorWidth; }

int32_t FXMenuSeparator::getDefaultHeight(int32_t) { return SeparatorHeight; }

void FXMenuSeparator::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  device->setForeColor(shadowColor.getColor());
  device->paintRect(1, 0, width, 1);
  device->setForeColor(hiliteColor.getColor());
  device->paintRect(1, 1, width, 1);
}

void FXMenuSeparator::setHiliteColor(uint32_t colour) {
  if (colour == hiliteColor.getColor()) return;
  hiliteColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXMenuSeparator::setShadowColor(uint32_t colour) {
  if (colour == shadowColor.getColor()) return;
  shadowColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

// Also while the pane is still hidden: the pane brings its entries up to date just before it
// opens and is measured, and a redundant line must be gone by then.
int32_t FXMenuSeparator::onUpdate(FXObject*, uint32_t, void*) {
  const FXWindow* before = shownPredecessor(this);
  const bool wanted = before != nullptr && dynamic_cast<const FXMenuSeparator*>(before) == nullptr;
  if (wanted == isShown()) return 1;
  if (wanted)
    show();
  else
    hide();
  requestLayout();
  return 1;
}
