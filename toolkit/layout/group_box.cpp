#include "toolkit/layout/group_box.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"

static const FXMapEntry groupBoxMap[] = {
    fxmapentry<&FXGroupBox::onRadioChecked>(MsgRadioChecked, 0),
};
FX_REGISTER_CLASS(FXGroupBox, FXPacker, groupBoxMap);

namespace {

constexpr int32_t WideBorderColourNumber = 3;
constexpr int32_t CaptionColourNumber = 6;
// Room around the caption: its cut in the frame line is 8 wider than the text, set 8 in.
constexpr int32_t CaptionInset = 8;

}  // namespace

FXGroupBox::FXGroupBox() = default;

FXGroupBox::FXGroupBox(FXComposite* parent, const FXUnicodeString& title, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                       int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                       int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, hSpacing,
               vSpacing),
      title(title),
      font(getApp()->getFont(0)),
      textColor(getApp()->getColor(CaptionColourNumber)) {
  flags |= FlagEnabled;
  // A single line would vanish beside the title's cut: the box draws such styles two wide.
  if ((options & (FrameInset | FrameOutset)) && !(options & FrameDouble)) {
    border = 2;
    borderColor = getApp()->getColor(WideBorderColourNumber);
  }
}

FXGroupBox::~FXGroupBox() = default;

void FXGroupBox::save(FXStream& stream) const {
  FXPacker::save(stream);
  FXUnicodeString::save(stream, title);
  stream.saveObject(font);
  fxsavecolouritem(stream, textColor);
}

void FXGroupBox::load(FXStream& stream) {
  FXPacker::load(stream);
  FXUnicodeString::load(stream, title);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font =
      (object && object->isMemberOf(&FXFont::classSlot)) ? static_cast<FXFont*>(object) : nullptr;
  fxloadcolouritem(stream, textColor);
}

void FXGroupBox::create() {
  FXPacker::create();
  if (font) font->create();
}

void FXGroupBox::detach() {
  FXPacker::detach();
  if (font) font->detach();
}

void FXGroupBox::enable() {
  if (flags & FlagEnabled) return;
  FXWindow::enable();
  update();
}

void FXGroupBox::disable() {
  if (!(flags & FlagEnabled)) return;
  FXWindow::disable();
  update();
}

void FXGroupBox::layout() {
  if (!hasCaption()) {
    FXPacker::layout();
    return;
  }
  const int32_t savedPadTop = padTop;
  padTop += font->getFontHeight() - border + 4;
  FXPacker::layout();
  padTop = savedPadTop;
  flags &= ~FlagNeedsLayout;
}

int32_t FXGroupBox::getDefaultWidth() {
  const int32_t packed = FXPacker::getDefaultWidth();
  if (!hasCaption()) return packed;
  return std::max(packed, font->getTextWidth(title) + 2 * CaptionInset);
}

int32_t FXGroupBox::getDefaultHeight(int32_t width) {
  const int32_t packed = FXPacker::getDefaultHeight(width);
  if (!hasCaption()) return packed;
  return packed + font->getFontHeight() + 4;
}

void FXGroupBox::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  const int32_t frameTop = hasCaption() ? font->getFontAscent() / 2 + 2 : 0;
  if ((options & FrameStyleMask) == FrameOutline) {
    drawChamferedOutline(device, 0, frameTop, width, height - frameTop);
  } else {
    drawBorderByStyle(device, 0, frameTop, width, height - frameTop);
  }
  if (hasCaption()) drawCaption(device, frameTop);
}

void FXGroupBox::drawChamferedOutline(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                      int32_t h) {
  const int32_t c = border;
  const int32_t right = x + w - 1;
  const int32_t bottom = y + h - 1;
  device->setForeColor(borderColor.getColor());
  device->strokeLine(x + c, y, right - c, y);
  device->strokeLine(right - c, y, right, y + c);
  device->strokeLine(right, y + c, right, y + h - c);
  device->strokeLine(right, bottom - c, right - c, bottom);
  device->strokeLine(x + c, bottom, right - c, bottom);
  device->strokeLine(x, bottom - c, x + c, bottom);
  device->strokeLine(x, y + c, x, bottom - c);
  device->strokeLine(x, y + c, x + c, y);
}

void FXGroupBox::drawCaption(FXPaintDevice* device, int32_t frameTop) {
  const int32_t textWidth = font->getTextWidth(title);
  const int32_t ascent = font->getFontAscent();
  int32_t left = CaptionInset;
  if (options & GroupBoxTitleRight)
    left = width - textWidth - 2 * CaptionInset;
  else if (options & GroupBoxTitleCentre)
    left = (width - textWidth) / 2 - 4;
  device->setForeColor(backColor.getColor());
  device->setTextFont(font);
  device->paintRect(left, frameTop, textWidth + CaptionInset, 2);
  if (isEnabled()) {
    device->setForeColor(textColor.getColor());
    device->drawString(left + 4, ascent + 2, title.array(), uint32_t(title.length()));
    return;
  }
  device->setForeColor(hiliteColor.getColor());
  device->drawString(left + 5, ascent + 3, title.array(), uint32_t(title.length()));
  device->setForeColor(shadowColor.getColor());
  device->drawString(left + 4, ascent + 2, title.array(), uint32_t(title.length()));
}

void FXGroupBox::setFont(FXFont* newFont) {
  if (!newFont) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXGroupBox::setTitle(const FXUnicodeString& text) {
  if (text == title) return;
  title = text;
  requestLayout();
  update();
}

void FXGroupBox::setTextColor(uint32_t colour) {
  if (colour == textColor.getColor()) return;
  textColor.setColor(colour);
  update();
}

void FXGroupBox::setTitleAlignment(uint32_t alignment) {
  const uint32_t newOptions = (alignment & GroupBoxTitleMask) | (options & ~GroupBoxTitleMask);
  if (newOptions == options) return;
  options = newOptions;
  requestLayout();
  update();
}

int32_t FXGroupBox::onRadioChecked(FXObject* sender, uint32_t, void*) {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child != sender) child->handle(this, fxsel(MsgUncheckRadio, 0), nullptr);
  }
  return 1;
}
