#include "toolkit/menus/menu_caption.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry menuCaptionMap[] = {
    fxmapentry<&FXMenuCaption::onUpdate>(MsgUpdate, 0),
};

// Application fonts and colours of the menus.
constexpr int32_t MenuFontNumber = 2;
constexpr int32_t SelBackColourNumber = 7;
constexpr int32_t SelTextColourNumber = 8;
constexpr int32_t CaptionPad = 2;

}  // namespace

FX_REGISTER_CLASS(FXMenuCaption, FXLabel, menuCaptionMap);

FXMenuCaption::FXMenuCaption() = default;

FXMenuCaption::FXMenuCaption(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                             uint32_t options)
    : FXLabel(parent, text, icon, options, 0, 0, 0, 0, CaptionPad, CaptionPad, CaptionPad,
              CaptionPad) {
  flags |= FlagShown;
  backColor = parent->getBackColor();
  FXApp* application = getApp();
  font = application->getFont(MenuFontNumber);
  selBackColor = application->getColor(SelBackColourNumber);
  selTextColor = application->getColor(SelTextColourNumber);
  if (options & MenuCaptionStyle) setLabelStyle(getLabelStyle() | LabelCut);
}

FXMenuCaption::~FXMenuCaption() {
  selBackColor.release();
  selTextColor.release();
}

// The frame's part, text, help, icon, font, hot-key offset, hot key, then the colours.
void FXMenuCaption::save(FXStream& stream) const {
  FXWindow::save(stream);
  FXUnicodeString::save(stream, label);
  FXUnicodeString::save(stream, help);
  stream.saveObject(icon);
  stream.saveObject(font);
  stream.save32(hotKeyOffset);
  stream.save32(hotKey);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, selBackColor);
  fxsavecolouritem(stream, selTextColor);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
}

void FXMenuCaption::load(FXStream& stream) {
  FXWindow::load(stream);
  label.clear();
  help.clear();
  FXUnicodeString::load(stream, label);
  FXUnicodeString::load(stream, help);
  FXObject* object = nullptr;
  stream.loadObject(object);
  icon = static_cast<FXIcon*>(object);
  object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  stream.load32(hotKeyOffset);
  stream.load32(hotKey);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, selBackColor);
  fxloadcolouritem(stream, selTextColor);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
  assignText(label);
}

void FXMenuCaption::enable() {
  if (flags & FlagEnabled) return;
  FXWindow::enable();
  update();
}

void FXMenuCaption::disable() {
  if (!(flags & FlagEnabled)) return;
  FXWindow::disable();
  update();
}

void FXMenuCaption::layoutContents(int32_t areaWidth) {
  FXLabel::layoutContents(areaWidth);
  iconY = int16_t(padTop);
}

void FXMenuCaption::setActive(bool active) {
  if (active)
    flags = (flags | FlagActive) & ~uint32_t(FlagUpdate);
  else
    flags = (flags & ~uint32_t(FlagActive)) | FlagUpdate;
  update();
}

void FXMenuCaption::setSelBackColor(uint32_t colour) {
  if (colour == selBackColor.getColor()) return;
  selBackColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXMenuCaption::setSelTextColor(uint32_t colour) {
  if (colour == selTextColor.getColor()) return;
  selTextColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

int32_t FXMenuCaption::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (FXWindow::onUpdate(sender, selector, data)) return 1;
  if ((options & MenuAutoHide) && isShown()) {
    hide();
    requestLayout();
  }
  if (options & MenuAutoGray) disable();
  return 1;
}

uint32_t FXMenuCaption::highlightFill() const {
  return isActive() ? selBackColor.getColor() : backColor.getColor();
}

void FXMenuCaption::beginPaint(FXPaintDevice* device, uint32_t fill) {
  if (flags & FlagRecalc) layoutContents(width);
  device->setBackColor(fill);
}

void FXMenuCaption::paintCaptionText(FXPaintDevice* device, const FXRectangle& rectangle,
                                     bool highlighted) {
  // The colours also serve the command's accelerator text, drawn after.
  device->setTextFont(font);
  if (!isEnabled()) {
    device->setBackColor(highlighted ? selBackColor.getColor() : backColor.getColor());
    device->setForeColor(shadowColor.getColor());
  } else if (highlighted) {
    device->setForeColor(selTextColor.getColor());
    device->setBackColor(selBackColor.getColor());
  } else {
    device->setForeColor(textColor.getColor());
    device->setBackColor(backColor.getColor());
  }
  // Glyphs over the entry's fill: its colour is the text's back colour.
  if (!label.empty()) drawLabel(device, rectangle, true);
}

void FXMenuCaption::paintCaptionIcon(FXPaintDevice* device, FXRegion& rest) {
  if (icon == nullptr) return;
  IconLook look = IconLook::Plain;
  if (!isEnabled())
    look = IconLook::Sunken;
  else if (isActive())
    look = IconLook::Shaded;
  drawIconAtPlace(device, look);
  rest -= FXRegion::fromRect(iconX, iconY, icon->getWidth(), icon->getFrameHeight());
}

void FXMenuCaption::fillRest(FXPaintDevice* device, const FXRegion& rest, uint32_t fill) {
  if (flags & FlagWindowless) return;
  device->setForeColor(fill);
  device->paintRegion(rest);
}

int32_t FXMenuCaption::markRow() const {
  if (!isEnabled()) return 2;
  return isActive() ? 1 : 0;
}

void FXMenuCaption::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const uint32_t fill = highlightFill();
  beginPaint(device, fill);
  FXRegion rest = FXRegion::fromRectangle(rectangle);
  paintCaptionIcon(device, rest);
  fillRest(device, rest, fill);
  paintCaptionText(device, rectangle, isActive());
}
