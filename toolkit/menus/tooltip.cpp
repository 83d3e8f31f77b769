#include "toolkit/menus/tooltip.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"

static const FXMapEntry tooltipMap[] = {
    fxmapentry<&FXTooltip::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXTooltip::onTipShow>(MsgTimeout, FXTooltip::IdTipShow),
    fxmapentry<&FXTooltip::onTipHide>(MsgTimeout, FXTooltip::IdTipHide),
    fxmapentry<&FXTooltip::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXTooltip::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
};
FX_REGISTER_CLASS(FXTooltip, FXShell, tooltipMap);

namespace {

constexpr int32_t NormalFontNumber = 0;
constexpr int32_t TipBackColourNumber = 9;
constexpr int32_t TipForeColourNumber = 10;
// Room around the text: the lines start 5 in, the box is 10 wider and 6 taller than the text.
constexpr int32_t TextLeft = 5;
constexpr int32_t TextTop = 3;
constexpr int32_t ExtraWidth = 10;
constexpr int32_t ExtraHeight = 6;
// Where the tip stands from the pointer.
constexpr int32_t PlaceRight = 16;
constexpr int32_t PlaceBelow = 20;

// Calls visit(units, count) for each line of the text: up to a line feed or the end.
template <typename Visit>
void forEachLine(const FXUnicodeString& text, Visit visit) {
  const int32_t length = text.length();
  for (int32_t start = 0; start < length;) {
    int32_t end = text.indexOfCharFrom(u'\n', start);
    if (end < 0) end = length;
    visit(text.array() + start, end - start);
    start = end + 1;
  }
}

}  // namespace

FXTooltip::FXTooltip() = default;

FXTooltip::FXTooltip(FXApp* application, uint32_t options, int32_t x, int32_t y, int32_t width,
                     int32_t height)
    : FXShell(application, options, x, y, width, height),
      font(application->getFont(NormalFontNumber)),
      textColor(application->getColor(TipForeColourNumber)) {
  backColor = application->getColor(TipBackColourNumber);
}

FXTooltip::~FXTooltip() {
  cancelTimer();
  textColor.release();
}

void FXTooltip::save(FXStream& stream) const {
  FXWindow::save(stream);
  FXUnicodeString::save(stream, text);
  stream.saveObject(font);
  fxsavecolouritem(stream, textColor);
}

void FXTooltip::load(FXStream& stream) {
  FXWindow::load(stream);
  FXUnicodeString::load(stream, text);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font =
      (object && object->isMemberOf(&FXFont::classSlot)) ? static_cast<FXFont*>(object) : nullptr;
  fxloadcolouritem(stream, textColor);
}

void FXTooltip::create() {
  FXShell::create();
  if (font) font->create();
}

void FXTooltip::detach() {
  FXComposite::detach();
  if (font) font->detach();
}

bool FXTooltip::isPopupKind() const { return true; }

bool FXTooltip::allowsInputWhenModal() const { return true; }

int32_t FXTooltip::getDefaultWidth() {
  int32_t widest = 0;
  forEachLine(text, [&](const char16_t* units, int32_t count) {
    widest = std::max(widest, font->getTextWidth(units, count));
  });
  return widest + ExtraWidth;
}

int32_t FXTooltip::getDefaultHeight(int32_t) {
  int32_t lines = 0;
  forEachLine(text, [&](const char16_t*, int32_t) { ++lines; });
  return lines * font->getFontHeight() + ExtraHeight;
}

void FXTooltip::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  device->setForeColor(textColor.getColor());
  device->setTextFont(font);
  device->strokeRect(0, 0, width - 1, height - 1);
  int32_t baseline = font->getFontAscent() + TextTop;
  forEachLine(text, [&](const char16_t* units, int32_t count) {
    device->drawString(TextLeft, baseline, units, uint32_t(count));
    baseline += font->getFontHeight();
  });
}

void FXTooltip::show() {
  FXComposite::show();
  raise();
}

void FXTooltip::setText(const FXUnicodeString& newText) {
  if (newText == text) return;
  text = newText;
  requestLayout();
  popped = false;
  update();
}

void FXTooltip::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXTooltip::setTextColor(uint32_t colour) {
  if (colour == textColor.getColor()) return;
  textColor.setColor(colour);
  update();
}

void FXTooltip::place(int32_t x, int32_t y) {
  int32_t w = getDefaultWidth();
  int32_t h = getDefaultHeight(0);
  x = x - w / 3 + PlaceRight;
  y = y + PlaceBelow;
  clampToRoot(x, y, w, h);
  position(x, y, w, h);
}

void FXTooltip::placeAtCursor() {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getRoot()->getCursorPosition(x, y, buttons);
  place(x, y);
}

void FXTooltip::cancelTimer() {
  if (timer) getApp()->removeTimeout(timer);
  timer = FXTimer{};
}

void FXTooltip::startTimer(uint32_t milliseconds, uint32_t identifier) {
  cancelTimer();
  timer = getApp()->addTimeout(milliseconds, this, identifier);
}

uint32_t FXTooltip::hideTime() const {
  const uint64_t tipTime = getApp()->getTooltipTime();
  if (!(options & TooltipVariableTime)) return uint32_t(tipTime);
  const uint64_t grown = tipTime / 4 + tipTime * uint64_t(text.length()) / 64;
  return uint32_t(std::min<uint64_t>(grown, UINT32_MAX));
}

int32_t FXTooltip::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUpdate(sender, selector, data);
  FXWindow* window = getApp()->getCursorWindow();
  if (window == nullptr || window->handle(this, fxsel(MsgUpdate, IdQueryTip), data) == 0) {
    cancelTimer();
    popped = false;
    hide();
    return 1;
  }
  if (popped) return 1;
  popped = true;
  if (isShown())
    placeAtCursor();
  else
    startTimer(getApp()->getTooltipPause(), IdTipShow);
  return 1;
}

int32_t FXTooltip::onTipShow(FXObject*, uint32_t, void*) {
  // The timer has fired: its handle is stale.
  timer = FXTimer{};
  if (text.empty()) return 1;
  placeAtCursor();
  show();
  if (!(options & TooltipStay)) startTimer(hideTime(), IdTipHide);
  return 1;
}

int32_t FXTooltip::onTipHide(FXObject*, uint32_t, void*) {
  timer = FXTimer{};
  hide();
  return 1;
}

int32_t FXTooltip::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdSetStringValue: NULL pointer.", getClassName());
  setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXTooltip::onCmdGetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdGetStringValue: NULL pointer.", getClassName());
  *static_cast<FXUnicodeString*>(data) = text;
  return 1;
}
