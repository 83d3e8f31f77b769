#include "toolkit/controls/colour/color_well.h"

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/colour/colour_data.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/colour/color_dialog.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/colour_names.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/text/catalogue_text.h"

namespace {

constexpr FXMapEntry colorWellMap[] = {
    fxmapentry<&FXColorWell::onMotion>(MsgMotion, 0),
    fxmapentry<&FXColorWell::onDragged>(MsgDragged, 0),
    fxmapentry<&FXColorWell::onBeginDrag>(MsgBeginDrag, 0),
    fxmapentry<&FXColorWell::onEndDrag>(MsgEndDrag, 0),
    fxmapentry<&FXColorWell::onDndEnter>(MsgDndEnter, 0),
    fxmapentry<&FXColorWell::onDndLeave>(MsgDndLeave, 0),
    fxmapentry<&FXColorWell::onDndMotion>(MsgDndMotion, 0),
    fxmapentry<&FXColorWell::onDndDrop>(MsgDndDrop, 0),
    fxmapentry<&FXColorWell::onDndRequest>(MsgDndRequest, 0),
    fxmapentry<&FXColorWell::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXColorWell::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXColorWell::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXColorWell::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXColorWell::onMiddleButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXColorWell::onMiddleButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXColorWell::onClicked>(MsgClicked, 0),
    fxmapentry<&FXColorWell::onDoubleClicked>(MsgDoubleClicked, 0),
    fxmapentry<&FXColorWell::onTripleClicked>(MsgTripleClicked, 0),
    fxmapentry<&FXColorWell::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXColorWell::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXColorWell::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXColorWell::onChanged>(MsgChanged, 0),
    fxmapentry<&FXColorWell::onCommand>(MsgCommand, 0),
    fxmapentry<&FXColorWell::onSelectionChange>(MsgSelectionLost, 0),
    fxmapentry<&FXColorWell::onSelectionChange>(MsgSelectionGained, 0),
    fxmapentry<&FXColorWell::onSelectionRequest>(MsgSelectionRequest, 0),
    fxmapentry<&FXColorWell::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXColorWell::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXColorWell::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXColorWell::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXColorWell::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXColorWell::onChgColorDialog>(MsgChanged, FXColorWell::IdColorDialog),
    fxmapentry<&FXColorWell::onCmdColorDialog>(MsgCommand, FXColorWell::IdColorDialog),
};

// Window flags of a press and a drag.
constexpr uint32_t kDragMayStart = 0x20000;
constexpr uint32_t kDragging = 0x40000;
// The well keeps Enter to itself: the dialog's default button does not take it.
constexpr uint32_t kKeepsEnter = 0x100000;
// Standard cursors: the arrow, the drag accepted, the drag refused.
constexpr uint32_t kArrowCursor = 1;
constexpr uint32_t kDragCursor = 6;
constexpr uint32_t kRefusedCursor = 12;
constexpr uint32_t kCopyAction = 2;
constexpr int32_t kSwatch = 19;
constexpr uint32_t kDialogTitleSlot = 398;
constexpr int32_t kKeySpace = 0x20;
constexpr int32_t kKeyEnter = 0xFF0D;
constexpr int32_t kKeyKeypadEnter = 0x7F8D;
constexpr uint32_t kOpaque = 0xFF000000u;


uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// The two drag types, shared by every well.
uint32_t& colorType() { return FXWindow::dragTypeColor; }
uint32_t& textType() { return FXWindow::dragTypeText; }

}  // namespace

FX_REGISTER_CLASS(FXColorWell, FXFrame, colorWellMap);

uint32_t FXColorWell::overBlack(uint32_t colour) {
  const uint32_t a = channel(colour, 24);
  uint32_t composed = kOpaque;
  for (int shift : {0, 8, 16})
    composed |= ((channel(colour, shift) * a + 127) / 255) << shift;
  return composed;
}

uint32_t FXColorWell::overWhite(uint32_t colour) {
  const uint32_t a = channel(colour, 24);
  uint32_t composed = kOpaque;
  for (int shift : {0, 8, 16})
    composed |= ((channel(colour, shift) * a + 255 * (255 - a) + 127) / 255) << shift;
  return composed;
}

void FXColorWell::colorToData(uint32_t colour, uint8_t data[8]) {
  for (int i = 0; i < 4; ++i) {
    const uint32_t wide = channel(colour, 8 * i) * 257;
    data[2 * i] = uint8_t(wide & 0xFF);
    data[2 * i + 1] = uint8_t(wide >> 8);
  }
}

uint32_t FXColorWell::dataToColor(const uint8_t* data) {
  uint32_t colour = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t wide = uint32_t(data[2 * i]) | uint32_t(data[2 * i + 1]) << 8;
    colour |= ((wide + 128) / 257) << (8 * i);
  }
  return colour;
}

FXColorWell::FXColorWell() = default;

FXColorWell::FXColorWell(FXComposite* parent, uint32_t colour, FXObject* target, uint32_t selector,
                         uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      whiteColor(overWhite(colour)),
      blackColor(overBlack(colour)),
      color(colour),
      dragColor(colour) {
  flags |= FlagEnabled | FlagDropTarget | kKeepsEnter;
  setTarget(target);
  setSelector(selector);
  setDefaultCursor(getApp()->getCursor(kArrowCursor));
}

void FXColorWell::create() {
  FXFrame::create();
  if (colorType() == 0) colorType() = getApp()->registerDragType(colorTypeName);
  if (textType() == 0) textType() = getApp()->registerDragType(textTypeName);
}

void FXColorWell::detach() {
  FXFrame::detach();
  colorType() = 0;
  textType() = 0;
}

int32_t FXColorWell::getDefaultWidth() { return padLeft + padRight + kSwatch; }

int32_t FXColorWell::getDefaultHeight(int32_t) { return padTop + padBottom + kSwatch; }

bool FXColorWell::canFocus() const { return true; }

void FXColorWell::changeColor(uint32_t colour) {
  if (keepsOpaque()) colour |= kOpaque;
  if (colour == color) return;
  color = colour;
  whiteColor = overWhite(colour);
  blackColor = overBlack(colour);
  update();
}

void FXColorWell::setKeepOpaque(bool opaque) {
  if (!opaque) {
    options &= ~ColorWellOpaqueOnly;
    return;
  }
  options |= ColorWellOpaqueOnly;
  changeColor(color);
}

void FXColorWell::paint(FXPaintDevice* device, const FXRectangle&) {
  const int32_t w = width;
  const int32_t h = height;
  if (!(flags & FlagWindowless)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(0, 0, w, padTop + 3);
    device->paintRect(0, padTop + 3, padLeft + 3, h - padTop - padBottom - 6);
    device->paintRect(w - padRight - 3, padTop + 3, padRight + 3, h - padTop - padBottom - 6);
    device->paintRect(0, h - padBottom - 3, w, padBottom + 3);
  }
  if (hasSelection()) {
    device->setForeColor(borderColor.getColor());
    device->strokeRect(padLeft + 1, padTop + 1, w - padLeft - padRight - 3,
                       h - padTop - padBottom - 3);
  }
  const int16_t left = int16_t(padLeft + 5);
  const int16_t topEdge = int16_t(padTop + 5);
  const int16_t right = int16_t(w - padRight - 5);
  const int16_t bottom = int16_t(h - padBottom - 5);
  const FXPoint upper[3] = {{left, topEdge}, {left, bottom}, {right, topEdge}};
  const FXPoint lower[3] = {{left, bottom}, {right, bottom}, {right, topEdge}};
  device->setForeColor(whiteColor);
  device->paintPolygon(upper, 3);
  device->setForeColor(blackColor);
  device->paintPolygon(lower, 3);
  drawThickSunkenBorder(device, padLeft + 3, padTop + 3, w - padLeft - padRight - 6,
                        h - padTop - padBottom - 6);
  if (hasFocus()) drawFocusBorder(device, padLeft, padTop, w - padLeft - padRight,
                                  h - padTop - padBottom);
}

int32_t FXColorWell::onMotion(FXObject*, uint32_t, void* data) {
  if (flags & kDragging) {
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  const auto* event = static_cast<const FXEvent*>(data);
  if ((flags & kDragMayStart) && event->moved) {
    if (handle(this, fxsel(MsgBeginDrag, 0), data)) flags |= kDragging;
    flags &= ~kDragMayStart;
    return 1;
  }
  return 0;
}

int32_t FXColorWell::onDragged(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  const auto* event = static_cast<const FXEvent*>(data);
  handleDrag(event->rootX, event->rootY, kCopyAction);
  setDragCursor(getApp()->getCursor(didAccept() == kCopyAction ? kDragCursor : kRefusedCursor));
  return 1;
}

int32_t FXColorWell::onBeginDrag(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  const uint32_t types[2] = {colorType(), textType()};
  beginDrag(types, 2);
  setDragCursor(getApp()->getCursor(kDragCursor));
  return 1;
}

int32_t FXColorWell::onEndDrag(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  endDrag(didAccept() == kCopyAction);
  setDragCursor(getApp()->getCursor(kArrowCursor));
  return 1;
}

int32_t FXColorWell::onDndEnter(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  flags &= ~uint32_t(FlagUpdate);
  dragColor = color;
  return 1;
}

int32_t FXColorWell::onDndLeave(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  flags |= FlagUpdate;
  if (dragColor != color) handle(this, fxsel(MsgChanged, 0), fxcolordata(dragColor));
  return 1;
}

uint32_t FXColorWell::offeredColor(uint32_t channel, bool& found) const {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (getDNDData(channel, colorType(), bytes, size)) {
    uint32_t colour = 0;
    found = size >= 8;
    if (found) colour = dataToColor(bytes);
    fxfree(&bytes);
    if (found) return colour;
  }
  found = false;
  FXUnicodeString text;
  if (!getDNDText(channel, dragTypeString, text)) return 0;
  const uint32_t colour = fxnametocolor(text);
  found = colour != 0;
  return colour;
}

int32_t FXColorWell::onDndMotion(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  setDragRectangle(0, 0, width, height);
  bool found = false;
  const uint32_t colour = offeredColor(FXChannelDrag, found);
  if (!found) return 0;
  handle(this, fxsel(MsgChanged, 0), fxcolordata(colour));
  acceptDrop(kCopyAction);
  return 1;
}

int32_t FXColorWell::onDndDrop(FXObject* sender, uint32_t selector, void* data) {
  flags |= FlagUpdate;
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  if (color == dragColor) return 0;
  handle(this, fxsel(MsgCommand, 0), fxcolordata(color));
  dragColor = color;
  return 1;
}

bool FXColorWell::supplyData(uint32_t channel, uint32_t type) {
  if (type == colorType()) {
    uint8_t* bytes = nullptr;
    if (!fxmalloc(&bytes, 8)) return false;
    colorToData(color, bytes);
    setDNDData(channel, type, bytes, 8);
    return true;
  }
  const uint32_t textual = channel == FXChannelDrag ? textType() : dragTypeString;
  if (type != textual) return false;
  setDNDText(channel, type, fxcolortoname(color));
  return true;
}

int32_t FXColorWell::onDndRequest(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  return supplyData(FXChannelDrag, static_cast<const FXEvent*>(data)->requestedType) ? 1 : 0;
}

int32_t FXColorWell::onSelectionRequest(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data)) return 1;
  return supplyData(FXChannelSelection, static_cast<const FXEvent*>(data)->requestedType) ? 1 : 0;
}

int32_t FXColorWell::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onFocusIn(sender, selector, data);
  update();
  return 1;
}

int32_t FXColorWell::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onFocusOut(sender, selector, data);
  update();
  return 1;
}

int32_t FXColorWell::onSelectionChange(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onOwnershipChange(sender, selector, data);
  update();
  return 1;
}

int32_t FXColorWell::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 1;
  grab();
  const auto* event = static_cast<const FXEvent*>(data);
  if (!notifyTarget(MsgLeftButtonPress, data) && event->clickCount == 1) {
    flags &= ~uint32_t(FlagUpdate);
    flags |= kDragMayStart;
  }
  return 1;
}

int32_t FXColorWell::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 1;
  ungrab();
  const bool wasDragging = (flags & kDragging) != 0;
  flags &= ~(kDragMayStart | kDragging);
  flags |= FlagUpdate;
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (wasDragging) handle(this, fxsel(MsgEndDrag, 0), data);
  const auto* event = static_cast<const FXEvent*>(data);
  switch (event->clickCount) {
    case 1:
      handle(this, fxsel(MsgClicked, 0), fxcolordata(color));
      if (!event->moved) handle(this, fxsel(MsgCommand, 0), fxcolordata(color));
      break;
    case 2:
      handle(this, fxsel(MsgDoubleClicked, 0), fxcolordata(color));
      break;
    case 3:
      handle(this, fxsel(MsgTripleClicked, 0), fxcolordata(color));
      break;
    default:
      break;
  }
  return 1;
}

int32_t FXColorWell::onMiddleButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  notifyTarget(MsgMiddleButtonPress, data);
  return 1;
}

// A paste of text that names no colour changes nothing: fxnametocolor answers 0 (transparent
// black) for it, which would replace the colour with one nobody chose.
int32_t FXColorWell::onMiddleButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  if (notifyTarget(MsgMiddleButtonRelease, data)) return 1;
  bool found = false;
  const uint32_t colour = offeredColor(FXChannelSelection, found);
  if (!found) return 1;
  handle(this, fxsel(MsgChanged, 0), fxcolordata(colour));
  handle(this, fxsel(MsgCommand, 0), fxcolordata(colour));
  return 1;
}

int32_t FXColorWell::onClicked(FXObject*, uint32_t, void*) {
  if (notifyTarget(MsgClicked, fxcolordata(color))) return 1;
  if (!hasSelection()) {
    const uint32_t types[2] = {dragTypeString, colorType()};
    acquireSelection(types, 2);
  }
  return 1;
}

int32_t FXColorWell::onDoubleClicked(FXObject*, uint32_t, void*) {
  if (notifyTarget(MsgDoubleClicked, fxcolordata(color))) return 1;
  if (options & ColorWellNoDialog) return 0;
  runColorDialog();
  return 1;
}

int32_t FXColorWell::onTripleClicked(FXObject*, uint32_t, void*) {
  return notifyTarget(MsgTripleClicked, fxcolordata(color));
}

void FXColorWell::runColorDialog() {
  const uint32_t before = color;
  FXColorDialog dialog(this, fxcataloguetext(int32_t(kDialogTitleSlot)), 0, 0, 0, 0, 0);
  dialog.setTarget(this);
  dialog.setSelector(IdColorDialog);
  dialog.changeColor(color);
  dialog.setKeepOpaque(keepsOpaque());
  if (dialog.execute(FXTopWindow::PlaceNearCursor) != 0) return;
  handle(this, fxsel(MsgChanged, 0), fxcolordata(before));
  handle(this, fxsel(MsgCommand, 0), fxcolordata(before));
}

namespace {

bool isEnterKey(uint32_t code) { return code == kKeyEnter || code == kKeyKeypadEnter; }

}  // namespace

int32_t FXColorWell::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  const uint32_t code = static_cast<const FXEvent*>(data)->code;
  if (code != kKeySpace && !isEnterKey(code)) return 0;
  flags &= ~uint32_t(FlagUpdate);
  return 1;
}

int32_t FXColorWell::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  flags |= FlagUpdate;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  const uint32_t code = static_cast<const FXEvent*>(data)->code;
  if (code == kKeySpace) {
    handle(this, fxsel(MsgClicked, 0), fxcolordata(color));
    handle(this, fxsel(MsgCommand, 0), fxcolordata(color));
    return 1;
  }
  if (!isEnterKey(code)) return 0;
  handle(this, fxsel(MsgDoubleClicked, 0), fxcolordata(color));
  return 1;
}

int32_t FXColorWell::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onUngrabbed(sender, selector, data);
  flags &= ~(kDragMayStart | kDragging);
  flags |= FlagUpdate;
  endDrag(false);
  return 1;
}

int32_t FXColorWell::onChanged(FXObject*, uint32_t, void* data) {
  const uint32_t colour = fxdatacolor(data);
  if (colour == color) return 1;
  changeColor(colour);
  notifyTarget(MsgChanged, fxcolordata(color));
  return 1;
}

int32_t FXColorWell::onCommand(FXObject*, uint32_t, void*) {
  return notifyTarget(MsgCommand, fxcolordata(color));
}

int32_t FXColorWell::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXColorWell::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}

int32_t FXColorWell::onCmdSetValue(FXObject*, uint32_t, void* data) {
  changeColor(fxdatacolor(data));
  return 1;
}

int32_t FXColorWell::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  changeColor(uint32_t(*static_cast<const int32_t*>(data)));
  return 1;
}

int32_t FXColorWell::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = int32_t(color);
  return 1;
}

int32_t FXColorWell::onChgColorDialog(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagUpdate);
  changeColor(fxdatacolor(data));
  notifyTarget(MsgChanged, data);
  return 1;
}

int32_t FXColorWell::onCmdColorDialog(FXObject*, uint32_t, void* data) {
  changeColor(fxdatacolor(data));
  notifyTarget(MsgCommand, data);
  flags |= FlagUpdate;
  return 1;
}

void FXColorWell::save(FXStream& stream) const {
  FXFrame::save(stream);
  stream.save32(whiteColor);
  stream.save32(blackColor);
  stream.save32(color);
  FXUnicodeString::save(stream, tip);
  FXUnicodeString::save(stream, help);
}

void FXColorWell::load(FXStream& stream) {
  FXFrame::load(stream);
  stream.load32(whiteColor);
  stream.load32(blackColor);
  stream.load32(color);
  tip.clear();
  help.clear();
  FXUnicodeString::load(stream, tip);
  FXUnicodeString::load(stream, help);
}
