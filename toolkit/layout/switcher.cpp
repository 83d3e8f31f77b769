#include "toolkit/layout/switcher.h"

#include <algorithm>

#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"

static const FXMapEntry switcherMap[] = {
    fxmaprange<&FXSwitcher::onUpdateSelect>(MsgUpdate, FXSwitcher::IdSelectFirst,
                                            FXSwitcher::IdSelectLast),
    fxmapentry<&FXSwitcher::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXSwitcher::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXSwitcher::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmaprange<&FXSwitcher::onCommandSelect>(MsgCommand, FXSwitcher::IdSelectFirst,
                                             FXSwitcher::IdSelectLast),
};
FX_REGISTER_CLASS(FXSwitcher, FXPacker, switcherMap);

FXSwitcher::FXSwitcher() = default;

FXSwitcher::FXSwitcher(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                       int32_t padBottom)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, 0, 0) {}

FXSwitcher::~FXSwitcher() = default;

void FXSwitcher::save(FXStream& stream) const {
  FXPacker::save(stream);
  stream.save32(current);
}

void FXSwitcher::load(FXStream& stream) {
  FXPacker::load(stream);
  stream.load32(current);
}

void FXSwitcher::layout() {
  const int32_t x = border + padLeft;
  const int32_t y = border + padTop;
  const int32_t w = width - padLeft - padRight - 2 * border;
  const int32_t h = height - padTop - padBottom - 2 * border;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) child->position(x, y, w, h);
  int32_t index = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++index) {
    if (index == current)
      child->show();
    else
      child->hide();
  }
  flags &= ~FlagNeedsLayout;
}

int32_t FXSwitcher::getDefaultWidth() {
  int32_t widest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext())
    widest = std::max(widest, child->getDefaultWidth());
  return padLeft + padRight + 2 * border + widest;
}

int32_t FXSwitcher::getDefaultHeight(int32_t width) {
  const int32_t inner = width - padLeft - padRight - 2 * border;
  int32_t tallest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext())
    tallest = std::max(tallest, child->getDefaultHeight(inner));
  return padTop + padBottom + 2 * border + tallest;
}

void FXSwitcher::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  drawBorderByStyle(device, 0, 0, width, height);
}

void FXSwitcher::updateFromTarget(uint32_t) {
  FXWindow* shown = childAtIndex(current);
  if (!shown) return;
  shown->updateFromTarget(~0u);
  shown->clearPendingUpdate(~0u);
}

void FXSwitcher::setCurrent(int32_t index, bool notify) {
  if (index < 0 || index == current) return;
  current = index;
  if (notify) notifyTarget(MsgCommand, reinterpret_cast<void*>(intptr_t(index)));
  requestLayout();
}

int32_t FXSwitcher::onUpdateSelect(FXObject* sender, uint32_t selector, void* data) {
  const int32_t panel = int32_t(fxselid(selector) - IdSelectFirst);
  if (sender) {
    sender->handle(this, fxsel(MsgCommand, panel == current ? IdCheck : IdUncheck), data);
  }
  return 1;
}

int32_t FXSwitcher::onCommandSelect(FXObject*, uint32_t selector, void*) {
  const int32_t panel = int32_t(fxselid(selector) - IdSelectFirst);
  if (panel != current)
    setCurrent(panel, true);
  else
    setCurrent(panel + 1, false);
  return 1;
}

int32_t FXSwitcher::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setCurrent(int32_t(reinterpret_cast<intptr_t>(data)));
  return 1;
}

int32_t FXSwitcher::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  if (data) setCurrent(*static_cast<const int32_t*>(data));
  return 1;
}

int32_t FXSwitcher::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  if (data) *static_cast<int32_t*>(data) = current;
  return 1;
}
