#include "widgets/richtext/text_view.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/composite.h"

namespace {

// clang-format off
constexpr FXMapEntry textViewMap[] = {
    fxmapentry<&FXVTextView::onMotion>(MsgMotion, 0),
    fxmapentry<&FXWindow::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXVTextView::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXVTextView::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVTextView::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVTextView::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVTextView::onCmdJumpToAnchor>(MsgCommand, FXVTextView::IdJumpToAnchor),
    fxmapentry<&FXVTextView::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVTextView::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXVTextView::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXVTextView::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXWindow::onScreenChange>(MsgScreenChange, 0),
    fxmapentry<&FXVTextView::onChangeList>(MsgChangeList, 0),
};
// clang-format on

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVTextView, FXScrollArea, textViewMap);

FXVTextLayoutView::FXVTextLayoutView(FXApp* application, uint32_t options, FXVTextView* owner)
    : FXVTextLayout(application, options), owner(owner) {}

void FXVTextLayoutView::updateRect(const FXRectangle& area) {
  updateArea({area.x, area.y, area.w, area.h});
}

void FXVTextLayoutView::updateArea(const area& changed) {
  int32_t x = changed.x;
  int32_t y = changed.y;
  owner->fromContent(x, y);
  owner->updateRect(x, y, changed.w, changed.h);
}

FXVTextView::FXVTextView(FXComposite* parent, FXObject* target, uint32_t selector,
                         uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height),
      textLayout(std::make_unique<FXVTextLayoutView>(
          getApp(), (options & TextViewSpread) ? 0x1u : 0u, this)) {
  setTarget(target);
  setSelector(selector);
  const int32_t colourId = (options & TextViewBaseColor) ? 0 : 5;
  textLayout->setBackColor(getApp()->getColor(colourId).getColor());
  flags |= FlagEnabled | FlagTextDirty;
}

FXVTextView::~FXVTextView() = default;

void FXVTextView::create() {
  FXScrollArea::create();
  if (textLayout->getHotKey() != 0) addHotKey(uint32_t(textLayout->getHotKey()));
  textLayout->setCreated();
}

void FXVTextView::destroy() {
  textLayout->clearCreated();
  if (textLayout->getHotKey() != 0) removeHotKey(uint32_t(textLayout->getHotKey()));
  FXScrollArea::destroy();
}

void FXVTextView::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth - marginLeft - marginRight != width) flags |= FlagTextDirty;
  FXScrollArea::resize(newWidth, newHeight);
}

void FXVTextView::position(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  if (textWidthFor(newWidth) != layoutWidth) flags |= FlagTextDirty;
  FXScrollArea::position(x, y, newWidth, newHeight);
}

void FXVTextView::layout() {
  if (layoutWidth != 0) {
    // A bar that comes or goes changes the text's width, which may bring or take the bar again.
    for (int round = 0; round < 2; ++round) {
      const int32_t w = textWidthFor(width);
      const bool horizontalShown = horizontal->isShown();
      const bool verticalShown = vertical->isShown();
      if (w != layoutWidth) {
        layoutWidth = w;
        relayoutText();
      }
      FXScrollArea::layout();
      if (horizontal->isShown() == horizontalShown && vertical->isShown() == verticalShown) break;
    }
  } else {
    layoutWidth = width - marginLeft - marginRight;
    FXScrollArea::layout();
  }
  FXFont* font = textLayout->getNormalFont();
  vertical->setLine(font->getFontHeight());
  horizontal->setLine(font->getTextWidth(FXUnicodeString::fromUtf16(u" ")));
  flags &= ~FlagNeedsLayout;
}

int32_t FXVTextView::getDefaultWidth() {
  const int32_t w = textWidthFor(0x7fffffff);
  if (w != layoutWidth || (flags & FlagTextDirty)) {
    layoutWidth = w;
    relayoutText();
    // The next layout lays out again for the real width.
    flags |= FlagTextDirty | FlagNeedsLayout;
  }
  return marginLeft + textLayout->getWidth() + marginRight;
}

int32_t FXVTextView::getDefaultHeight(int32_t w) {
  layoutFor(textWidthFor(w));
  const int32_t textHeight = textLayout->getHeight();
  return textHeight == 0 ? 0 : textHeight + marginTop + marginBottom;
}

bool FXVTextView::canFocus() const { return horizontal->isShown() || vertical->isShown(); }

void FXVTextView::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t dx = marginLeft + positionX;
  const int32_t dy = marginTop + positionY;
  device->moveOrigin(dx, dy);
  textLayout->drawArea(device, {rectangle.x - dx, rectangle.y - dy, rectangle.w, rectangle.h},
                       (flags & FlagWindowless) != 0);
  device->moveOrigin(-dx, -dy);
}

int32_t FXVTextView::contentWidth() {
  if (flags & FlagTextDirty) relayoutText();
  return marginRight + textLayout->getWidth();
}

int32_t FXVTextView::contentHeight() {
  if (flags & FlagTextDirty) relayoutText();
  const int32_t textHeight = textLayout->getHeight();
  return textHeight == 0 ? 0 : textHeight + marginBottom;
}

void FXVTextView::setBackColor(const FXColorValue& colour) {
  textLayout->setBackColor(colour.getColor());
}

void FXVTextView::relayoutText() {
  textLayout->layout(layoutWidth);
  flags &= ~FlagTextDirty;
}

int32_t FXVTextView::textWidthFor(int32_t w) {
  int32_t result = w - marginLeft - marginRight;
  if (vertical->isShown()) result -= vertical->getWidth();
  return result;
}

void FXVTextView::toContent(int32_t& x, int32_t& y) {
  x -= marginLeft + positionX;
  y -= marginTop + positionY;
}

void FXVTextView::fromContent(int32_t& x, int32_t& y) {
  x += marginLeft + positionX;
  y += marginTop + positionY;
}

void FXVTextView::makeVisible(int32_t x, int32_t y) {
  int32_t newX = positionX;
  int32_t newY = positionY;
  if (positionX + x > shownWidth)
    newX = shownWidth - x;
  else if (positionX + x < 0)
    newX = -x;
  if (positionY + y > shownHeight)
    newY = shownHeight - y;
  else if (positionY + y < 0)
    newY = -y;
  setPosition(newX, newY);
}

int32_t FXVTextView::setText(const FXUnicodeString& markup) {
  const int32_t result = textLayout->parse(markup);
  flags |= FlagTextDirty;
  requestLayout();
  update();
  return result;
}

void FXVTextView::setTextColor(uint32_t colour) { textLayout->setTextColor(colour); }

void FXVTextView::setLinkColor(uint32_t colour) { textLayout->setLinkColor(colour); }

void FXVTextView::setMargins(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  marginLeft = left;
  marginRight = right;
  marginTop = top;
  marginBottom = bottom;
  flags |= FlagTextDirty;
  requestLayout();
  update();
}

void FXVTextView::layoutFor(int32_t w) {
  if (w == layoutWidth && !(flags & FlagTextDirty)) return;
  layoutWidth = w;
  relayoutText();
}
