#include "toolkit/controls/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry progressBarMap[] = {
    fxmapentry<&FXProgressBar::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXProgressBar::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXProgressBar::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXProgressBar::onCmdSetIntRange>(MsgCommand, FXWindow::IdSetIntRange),
};

constexpr int32_t TroughColourNumber = 5;
constexpr uint32_t Blue = 0xffff0000;
constexpr uint32_t White = 0xffffffff;
constexpr int32_t DialBarSize = 60;
constexpr int32_t LineBarSize = 5;

// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
int32_t roundedShare(double whole, uint32_t part, uint32_t total) {
  return int32_t(std::nearbyint(whole * double(part) / double(total)));
}

}  // namespace

FX_REGISTER_CLASS(FXProgressBar, FXFrame, progressBarMap);

FXProgressBar::FXProgressBar() = default;

FXProgressBar::FXProgressBar(FXComposite* parent, FXObject* target, uint32_t selector,
                             uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      barSize((options & ProgressBarDial) ? DialBarSize : LineBarSize),
      barColor(Blue, FXColorValue::OwnedCell),
      textColor(Blue, FXColorValue::OwnedCell),
      textAltColor(White, FXColorValue::OwnedCell) {
  setTarget(target);
  setSelector(selector);
  font = getApp()->getFont(0);
  troughColor = getApp()->getColor(TroughColourNumber);
  backColor = troughColor;
}

FXProgressBar::~FXProgressBar() { font = nullptr; }

void FXProgressBar::save(FXStream& stream) const {
  FXFrame::save(stream);
  stream.save32(progress);
  stream.save32(total);
  stream.save32(barSize);
  stream.saveObject(font);
  fxsavecolouritem(stream, troughColor);
  fxsavecolouritem(stream, barColor);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, textAltColor);
}

void FXProgressBar::load(FXStream& stream) {
  FXFrame::load(stream);
  stream.load32(progress);
  stream.load32(total);
  stream.load32(barSize);
  // The progress never exceeds the total, whatever the stream holds.
  progress = std::min(progress, total);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  fxloadcolouritem(stream, troughColor);
  fxloadcolouritem(stream, barColor);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, textAltColor);
}

void FXProgressBar::create() {
  FXFrame::create();
  font->create();
}

void FXProgressBar::detach() {
  FXFrame::detach();
  font->detach();
}

int32_t FXProgressBar::getDefaultWidth() {
  int32_t w = 1;
  if (options & (ProgressBarVertical | ProgressBarDial)) {
    w = barSize;
    if (options & ProgressBarPercentage) w = std::max(w, font->getTextWidth(u"100%", 4));
  }
  return w + padLeft + padRight + 2 * border;
}

int32_t FXProgressBar::getDefaultHeight(int32_t) {
  int32_t h = 1;
  if ((options & (ProgressBarVertical | ProgressBarDial)) != ProgressBarVertical) {
    h = barSize;
    if (options & ProgressBarPercentage) h = std::max(h, font->getFontHeight() + 6);
  }
  return h + padTop + padBottom + 2 * border;
}

void FXProgressBar::repaintChange(uint32_t value, uint32_t old) {
  FXTheme* theme = getApp()->getTheme();
  if (theme == nullptr || !theme->updateProgress(this, value, old)) updateInside();
}

void FXProgressBar::setProgress(uint32_t value) {
  value = std::min(value, total);
  if (value == progress) return;
  repaintChange(value, progress);
  progress = value;
}

void FXProgressBar::increment(uint32_t amount) {
  if (amount == 0) return;
  // Compared before adding, so a large amount cannot wrap below the total.
  const uint32_t value = amount >= total - std::min(progress, total) ? total : progress + amount;
  repaintChange(value, progress);
  progress = value;
}

void FXProgressBar::setTotal(uint32_t value) {
  if (value == total) return;
  if (rangeHigh < 0 || uint32_t(rangeHigh) < value) rangeHigh = int32_t(value);
  progress = std::min(progress, value);
  total = value;
  updateInside();
}

void FXProgressBar::setBarSize(int32_t size) {
  if (size <= 0) fxfatal("%s::setBarSize: zero or negative barsize specified.\n", getClassName());
  if (size == barSize) return;
  barSize = size;
  requestLayout();
  update();
}

void FXProgressBar::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXProgressBar::setBarColor(uint32_t colour) {
  barColor = FXColorValue(colour, FXColorValue::OwnedCell);
  updateInside();
}

void FXProgressBar::setTroughColor(uint32_t colour) {
  troughColor = FXColorValue(colour, FXColorValue::OwnedCell);
  updateInside();
}

void FXProgressBar::setTextColor(uint32_t colour) {
  textColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXProgressBar::setTextAltColor(uint32_t colour) {
  textAltColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXProgressBar::showNumber() {
  if (options & ProgressBarPercentage) return;
  options |= ProgressBarPercentage;
  requestLayout();
  update();
}

void FXProgressBar::hideNumber() {
  if ((options & ProgressBarPercentage) == 0) return;
  options &= ~ProgressBarPercentage;
  requestLayout();
  update();
}

void FXProgressBar::setBarStyle(uint32_t style) {
  const uint32_t changed = (options & ~ProgressBarStyleMask) | (style & ProgressBarStyleMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

int32_t FXProgressBar::percent() const {
  return total == 0 ? 100 : roundedShare(100.0, progress, total);
}

int32_t FXProgressBar::filledExtent(int32_t extent) const {
  return total == 0 ? extent : roundedShare(double(extent), progress, total);
}

int32_t FXProgressBar::dialAngle() const { return filledExtent(23040); }

int32_t FXProgressBar::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setProgress(uint32_t(reinterpret_cast<uintptr_t>(data)));
  return 1;
}

int32_t FXProgressBar::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  setProgress(*static_cast<const uint32_t*>(data));
  return 1;
}

int32_t FXProgressBar::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<uint32_t*>(data) = progress;
  return 1;
}

int32_t FXProgressBar::onCmdSetIntRange(FXObject*, uint32_t, void* data) {
  const auto* range = static_cast<const int32_t*>(data);
  rangeLow = range[0];
  rangeHigh = range[1];
  return 1;
}

void FXProgressBar::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXTheme* theme = getApp()->getTheme();
  if ((options & ProgressBarPercentage) == 0 && theme != nullptr &&
      theme->paintProgressBar(device, this))
    return;
  paint(device, rectangle);
}
