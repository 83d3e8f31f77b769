#include "toolkit/layout/tab_item.h"

#include <utility>

#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/tab_bar.h"
#include "toolkit/layout/tab_book.h"
#include "toolkit/layout/tab_skins.h"

namespace {

constexpr int32_t SkinStateSize = 18;

// A coordinate counted from the start (0) or back from the far end (the width or height).
struct Coordinate {
  int16_t offset;
  bool fromEnd;
  int32_t at(int32_t size) const { return fromEnd ? size - offset : offset; }
};
constexpr Coordinate S(int16_t offset) { return {offset, false}; }
constexpr Coordinate E(int16_t offset) { return {offset, true}; }

enum class Shape { Line, Fill };
enum class Tone { Hilite, Shadow, Border };

// One line from (a, b) to (c, d), or one filled rectangle at (a, b) of c x d.
struct Piece {
  Shape shape;
  Tone tone;
  Coordinate a, b, c, d;
};

constexpr Piece topOutline[] = {
    {Shape::Fill, Tone::Hilite, S(0), S(2), S(1), E(2)},
    {Shape::Line, Tone::Hilite, S(0), S(2), S(2), S(0)},
    {Shape::Fill, Tone::Hilite, S(2), S(0), E(4), S(1)},
    {Shape::Line, Tone::Shadow, E(2), S(1), E(2), E(1)},
    {Shape::Line, Tone::Border, E(2), S(1), E(1), S(2)},
    {Shape::Line, Tone::Border, E(1), S(2), E(1), E(2)},
    {Shape::Fill, Tone::Hilite, E(1), E(1), S(1), S(1)},
};
constexpr Piece leftOutline[] = {
    {Shape::Line, Tone::Hilite, S(2), S(0), E(1), S(0)},
    {Shape::Line, Tone::Hilite, S(0), S(2), S(1), S(1)},
    {Shape::Line, Tone::Hilite, S(0), E(2), S(0), S(2)},
    {Shape::Line, Tone::Shadow, S(2), E(2), E(1), E(2)},
    {Shape::Line, Tone::Border, S(3), E(1), E(1), E(1)},
};
constexpr Piece rightOutline[] = {
    {Shape::Line, Tone::Hilite, S(0), S(0), E(3), S(0)},
    {Shape::Line, Tone::Hilite, E(3), S(0), E(1), S(3)},
    {Shape::Line, Tone::Shadow, E(2), S(2), E(2), E(2)},
    {Shape::Line, Tone::Shadow, S(0), E(2), E(2), E(2)},
    {Shape::Line, Tone::Border, S(0), E(1), E(3), E(1)},
    {Shape::Line, Tone::Border, E(1), S(3), E(1), E(4)},
    {Shape::Line, Tone::Border, E(3), E(1), E(1), E(4)},
};
constexpr Piece bottomOutline[] = {
    {Shape::Line, Tone::Hilite, S(0), S(0), S(0), E(4)},
    {Shape::Line, Tone::Hilite, S(0), E(4), S(1), E(2)},
    {Shape::Fill, Tone::Shadow, S(2), E(2), E(4), S(1)},
    {Shape::Line, Tone::Shadow, E(2), S(0), E(2), E(3)},
    {Shape::Fill, Tone::Shadow, E(2), S(0), S(2), S(1)},
    {Shape::Line, Tone::Border, S(3), E(1), E(4), E(1)},
    {Shape::Line, Tone::Border, E(4), E(1), E(1), E(4)},
    {Shape::Fill, Tone::Border, E(1), S(1), S(1), E(4)},
};

template <size_t count>
constexpr std::pair<const Piece*, size_t> pieces(const Piece (&outline)[count]) {
  return {outline, count};
}

std::pair<const Piece*, size_t> outlineOf(uint32_t orientation) {
  switch (orientation) {
    case TabItemLeft:
      return pieces(leftOutline);
    case TabItemRight:
      return pieces(rightOutline);
    case TabItemBottom:
      return pieces(bottomOutline);
    default:
      return pieces(topOutline);
  }
}

}  // namespace

static const FXMapEntry tabItemMap[] = {
    fxmapentry<&FXTabItem::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXTabItem::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXTabItem::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXTabItem::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXTabItem::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXTabItem::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXTabItem::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXTabItem::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXTabItem::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
};
FX_REGISTER_CLASS(FXTabItem, FXLabel, tabItemMap);

FXTabItem::FXTabItem() = default;

FXTabItem::FXTabItem(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                     uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXLabel(parent, text, icon, options, x, y, width, height, padLeft, padRight, padTop,
              padBottom) {
  border = 2;
}

FXTabItem::~FXTabItem() = default;

bool FXTabItem::canFocus() const { return true; }

void FXTabItem::setTabOrientation(uint32_t orientation) {
  const uint32_t updated = (options & ~TabItemMask) | (orientation & TabItemMask);
  if (updated == options) return;
  options = updated;
  requestLayout();
  update();
}

void FXTabItem::drawOutline(FXPaintDevice* device) {
  const auto [outline, count] = outlineOf(getTabOrientation());
  for (size_t i = 0; i < count; ++i) {
    const Piece& piece = outline[i];
    const FXColorValue& tone = piece.tone == Tone::Hilite   ? hiliteColor
                               : piece.tone == Tone::Shadow ? shadowColor
                                                            : borderColor;
    device->setForeColor(tone.getColor());
    const int32_t a = piece.a.at(width), b = piece.b.at(height);
    const int32_t c = piece.c.at(width), d = piece.d.at(height);
    if (piece.shape == Shape::Line)
      device->strokeLine(a, b, c, d);
    else
      device->paintRect(a, b, c, d);
  }
}

void FXTabItem::drawContents(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setBackColor(backColor.getColor());
  if (icon) drawIconAtPlace(device, isEnabled() ? IconLook::Plain : IconLook::Sunken);
  if (label.empty()) return;
  device->setTextFont(font);
  if (!isEnabled()) {
    device->setForeColor(hiliteColor.getColor());
    drawLabel(device, rectangle, true);
    device->setForeColor(shadowColor.getColor());
    drawLabel(device, rectangle, true);
    return;
  }
  device->setForeColor(textColor.getColor());
  drawLabel(device, rectangle, true);
  if (hasFocus())
    drawFocusBorder(device, border + 2, border + 2, width - 2 * border - 4,
                    height - 2 * border - 4);
}

void FXTabItem::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  drawOutline(device);
  drawContents(device, rectangle);
}

void FXTabItem::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getTabOrientation() != TabItemTop) {
    paint(device, rectangle);
    return;
  }
  int32_t state = 0;
  if (!isEnabled()) {
    state = 3;
  } else if (const auto* bar = dynamic_cast<const FXTabBar*>(getParent())) {
    // In a book the tabs are every other child; in a bare bar every child is a tab.
    const int32_t index = bar->indexOfChild(this);
    const bool paired = dynamic_cast<const FXTabBook*>(bar) != nullptr;
    if (bar->getCurrent() == (paired ? index / 2 : index)) state = 2;
  }
  device->setBackColor(backColor.getColor());
  device->setForeColor(hiliteColor.getColor());
  fxdrawtabskin(device, fxart_tab_item_skin,
                FXRectangle(0, int16_t(state * SkinStateSize), SkinStateSize, SkinStateSize), width,
                height);
  drawContents(device, rectangle);
}

void FXTabItem::openInParent(void* data) {
  if (FXWindow* owner = getParent())
    owner->handle(this, fxsel(MsgCommand, FXTabBar::IdOpenItem), data);
}

int32_t FXTabItem::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusIn(sender, selector, data);
  updateInside();
  return 1;
}

int32_t FXTabItem::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusOut(sender, selector, data);
  updateInside();
  return 1;
}

int32_t FXTabItem::onLeftButtonPress(FXObject* sender, uint32_t selector, void* data) {
  if (FXLabel::onButtonPress(sender, selector, data)) return 1;
  if (!isEnabled()) return 0;
  openInParent(data);
  flags |= FlagPressed;
  flags &= ~FlagUpdate;
  return 1;
}

int32_t FXTabItem::onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data) {
  if (FXLabel::onButtonRelease(sender, selector, data)) return 1;
  if (!isEnabled()) return 0;
  flags &= ~FlagPressed;
  flags |= FlagUpdate;
  return 1;
}

int32_t FXTabItem::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onUngrabbed(sender, selector, data);
  flags &= ~FlagPressed;
  flags |= FlagUpdate;
  return 1;
}

int32_t FXTabItem::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  const uint32_t code = static_cast<const FXEvent*>(data)->code;
  if (!fxisspacekey(code)) return 0;
  openInParent(data);
  return 1;
}

int32_t FXTabItem::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  const uint32_t code = static_cast<const FXEvent*>(data)->code;
  return fxisspacekey(code) ? 1 : 0;
}

int32_t FXTabItem::onHotKeyPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~FlagTip;
  if (isEnabled()) openInParent(data);
  return 1;
}

int32_t FXTabItem::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }
