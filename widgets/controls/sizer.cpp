#include "widgets/controls/sizer.h"

#include <algorithm>
#include <climits>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/dialogs/message_arg.h"

namespace {

// The slider styles the sizer drops (vertical, head arrows) and the one it keeps (inside).
constexpr uint32_t kDroppedStyles = 0x38000;
constexpr uint32_t kInsideStyle = 0x40000;

FXUnicodeString defaultPattern() { return FXUnicodeString::fromUtf16(u"{0}%"); }

}  // namespace

FX_REGISTER_CLASS(FXVSizer, FXSlider, nullptr);

FXVSizer::FXVSizer() { initialiseTexts(); }

FXVSizer::FXVSizer(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                   int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXSlider(parent, target, selector, (options & ~kDroppedStyles) | kInsideStyle, x, y, width,
               height, padLeft, padRight, padTop, padBottom) {
  initialiseTexts();
}

void FXVSizer::initialiseTexts() {
  setSlotColor(FillColour);
  if (application != nullptr) font = application->getFont(0);
  leftPattern = defaultPattern();
  rightPattern = defaultPattern();
}

int32_t FXVSizer::getDefaultHeight(int32_t) {
  return (font != nullptr ? font->getFontHeight() : 0) + 10;
}

void FXVSizer::setValue(int32_t newValue) {
  FXSlider::setValue(newValue);
  updateTexts(getValue());
}

void FXVSizer::updateTexts(int32_t v) {
  if (formatTexts(v)) update();
}

FXUnicodeString FXVSizer::formatShare(const FXUnicodeString& pattern, int32_t share,
                                      int32_t amount) {
  const MessageArg arguments[] = {MessageArg(share), MessageArg(amount)};
  return formatMessage(pattern, arguments, 2);
}

bool FXVSizer::formatTexts(int32_t v) {
  const int64_t span = int64_t(getRangeHigh()) - getRangeLow();
  // An empty range has no shares to split.
  const auto share = span == 0 ? 0 : int32_t(int64_t(v) * scale / span);
  if (share == lastShare) return false;
  lastShare = share;
  leftText = formatShare(leftPattern, share, v);
  rightText = formatShare(rightPattern, scale - share, int32_t(getRangeHigh() - int64_t(v)));
  return true;
}

void FXVSizer::setLeftFormat(const FXUnicodeString& pattern) {
  leftPattern = pattern;
  // The texts follow the new pattern at the next paint.
  lastShare = NoShare;
  update();
}

void FXVSizer::setRightFormat(const FXUnicodeString& pattern) {
  rightPattern = pattern;
  lastShare = NoShare;
  update();
}

int32_t FXVSizer::textBaseline() const {
  if (font == nullptr) return border;
  const int32_t inner = height - 2 * border;
  return border + (inner - font->getFontHeight()) / 2 + font->getFontAscent();
}

void FXVSizer::paint(FXPaintDevice* device, const FXRectangle&) {
  // The slider moves its head without a virtual setter: the texts catch up here.
  formatTexts(getValue());
  const int32_t b = border;
  drawBorderByStyle(device, 0, 0, width, height);
  device->setForeColor(backColor.getColor());
  device->paintRect(b, b, width - 2 * b, padTop);
  device->paintRect(b, height - b - padBottom, width - 2 * b, padBottom);
  device->paintRect(b, b, padLeft, height - 2 * b);
  device->paintRect(width - b - padRight, b, padRight, height - 2 * b);
  const int32_t slotX = b + padLeft;
  const int32_t slotY = b + padTop;
  const int32_t slotW = width - 2 * b - padLeft - padRight;
  const int32_t slotH = height - 2 * b - padTop - padBottom;
  drawThickSunkenBorder(device, slotX, slotY, slotW, slotH);
  const int32_t top = slotY + 2;
  const int32_t tall = slotH - 4;
  const int32_t baseline = textBaseline();
  const int32_t headSize = getHeadSize();
  const int32_t headX = getHeadPosition();
  device->setTextFont(font);
  const int32_t leftEdge = slotX + 2;
  device->clipToRect(leftEdge, top, headX - leftEdge, tall);
  device->setForeColor(getSlotColor());
  device->paintRect(leftEdge, top, headX - leftEdge, tall);
  if (font != nullptr) {
    const int32_t x = std::max(2, (headX - font->getTextWidth(leftText)) / 2);
    device->setForeColor(textColour);
    device->drawString(x, baseline, leftText.array(), uint32_t(leftText.length()));
  }
  device->resetClip();
  drawSliderHead(device, headX, top, headSize, tall);
  const int32_t rightStart = headX + headSize;
  const int32_t rightEnd = slotX + slotW - 2;
  device->clipToRect(rightStart, top, rightEnd - rightStart, tall);
  device->setForeColor(textColour);
  device->paintRect(rightStart, top, rightEnd - rightStart, tall);
  if (font != nullptr) {
    const int32_t room = rightEnd - rightStart - font->getTextWidth(rightText);
    device->setForeColor(getSlotColor());
    device->drawString(rightStart + std::max(0, room / 2), baseline, rightText.array(),
                       uint32_t(rightText.length()));
  }
  device->resetClip();
}
