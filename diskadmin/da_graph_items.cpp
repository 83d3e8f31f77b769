// The bar graph's blocks: their rendered images, states, weights, tips and the disk block's
// measuring and painting.
#include "diskadmin/da_graph_items.h"

#include <algorithm>
#include <memory>

#include "diskadmin/da_graph_base.h"
#include "diskadmin/da_graph_paint.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"

FX_REGISTER_CLASS(FXVDaGraphViewItem, FXVBrowserViewItem, nullptr);
FX_REGISTER_CLASS(FXVDaGraphHolderItem, FXVDaGraphViewItem, nullptr);
FX_REGISTER_CLASS(FXVDaGraphDiskItem, FXVDaGraphViewItem, nullptr);

int32_t FXVDaGraphDiskItem::diskBlockWidth = 0;

namespace {

const FXUnicodeString kLineBreak = FXUnicodeString::fromUtf16(u"\n");

FXUnicodeString joined(const FXUnicodeString& first, const FXUnicodeString& second) {
  return FXUnicodeString::concat(first, second);
}

}  // namespace

FXVDaGraphViewItem::FXVDaGraphViewItem(FXVContainer* line, FXVBrowserItem* shown)
    : FXVBrowserViewItem(line, shown) {}

FXVDaGraphViewItem::~FXVDaGraphViewItem() { delete cachedImage; }

void FXVDaGraphViewItem::position(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  if (newWidth != width || newHeight != height) dropCachedImage();
  FXVBrowserViewItem::position(newX, newY, newWidth, newHeight);
}

void FXVDaGraphViewItem::destroy() {
  dropCachedImage();
  FXVBrowserViewItem::destroy();
}

void FXVDaGraphViewItem::invalidate() {
  const uint64_t weight = getWeight();
  FXVBrowserViewItem::invalidate();
  // The cached picture shows the old values and is reused until dropped.
  if (FXVDaBrowserItem* daItem = daItemOf(item)) daItem->load();
  dropCachedImage();
  if (getWeight() != weight) requestLayout();
  update({0, 0, width, height});
}

FXUnicodeString FXVDaGraphViewItem::getTipText() { return FXUnicodeString(); }
uint64_t FXVDaGraphViewItem::getWeight() { return 0; }
void FXVDaGraphViewItem::setIcon(FXIcon*) {}
int32_t FXVDaGraphViewItem::reservedQuery() { return 0; }

void FXVDaGraphViewItem::setColor(uint32_t colour) {
  if (colour == color) return;
  color = colour;
  dropCachedImage();
  update({0, 0, width, height});
}

void FXVDaGraphViewItem::dropCachedImage() {
  delete cachedImage;
  cachedImage = nullptr;
}

FXVDaGraphView* FXVDaGraphViewItem::graphView() const {
  return dynamic_cast<FXVDaGraphView*>(parent != nullptr ? parent->getContainerWindow() : nullptr);
}

FXVDaGraphViewItem::States FXVDaGraphViewItem::states() {
  States shown;
  FXVDaGraphView* view = graphView();
  if (view == nullptr) return shown;
  // A disk too large to count is shown disabled rather than with wrapped sizes.
  const auto* daItem = daItemOf(item);
  shown.enabled = view->isElementEnabled(this) &&
                  (daItem == nullptr || !(daItem->flags & FXVDaBrowserItem::FlagHugeDisk) ||
                   FXVDaBrowserItem::isPartitionKind(daItem->kind));
  shown.selected = view->isElementSelected(this);
  shown.checked = view->isElementChecked(this);
  shown.focused = view->isElementFocused(this);
  return shown;
}

FXVDaGraphHolderItem::FXVDaGraphHolderItem(FXVContainer* line, FXVBrowserItem* shown)
    : FXVDaGraphViewItem(line, shown) {}

uint64_t FXVDaGraphHolderItem::getWeight() {
  const auto* holder = daItemAs<FXVDaHolder>(item);
  return holder != nullptr ? holder->sizeSectors : 0;
}

void FXVDaGraphHolderItem::paint(FXDC* dc, const FXVRect&, FXRegion&) {
  const auto* holder = daItemAs<FXVDaHolder>(item);
  FXVDaGraphView* view = graphView();
  if (holder == nullptr || view == nullptr) return;
  const States shown = states();
  holder->paintGraphBlock(dc, &cachedImage, view->getFont(), view->getCheckImage(), shown.enabled,
                          shown.selected, shown.checked, shown.focused, color, 0,
                          {0, 0, width, height});
}

FXUnicodeString FXVDaGraphHolderItem::getTipText() {
  const auto* holder = daItemAs<FXVDaHolder>(item);
  if (holder == nullptr) return FXUnicodeString();
  FXUnicodeString tip;
  const FXUnicodeString letter =
      holder->letter != 0
          ? FXUnicodeString::concatChar(FXUnicodeString::fromUtf16N(&holder->letter, 1), u':')
          : FXUnicodeString();
  if (holder->labelText.length() != 0) {
    tip = holder->labelText;
    if (holder->letter != 0)
      tip = FXUnicodeString::concatUtf16(joined(FXUnicodeString::concatUtf16(tip, u" ("), letter),
                                         u")");
  } else {
    tip = letter;
  }
  if (tip.length() != 0) tip = joined(tip, kLineBreak);
  FXUnicodeString text;
  if (holder->getProperty(0, text) && text.length() != 0)
    tip = FXUnicodeString::concatChar(joined(tip, text), u' ');
  if (holder->getProperty(8, text)) tip = joined(tip, text);
  return tip;
}

FXVDaGraphDiskItem::FXVDaGraphDiskItem(FXVContainer* line, FXVBrowserItem* shown)
    : FXVDaGraphViewItem(line, shown) {}

void FXVDaGraphDiskItem::create() {
  FXVDaGraphViewItem::create();
  if (icon != nullptr) icon->create();
}

void FXVDaGraphDiskItem::setIcon(FXIcon* shared) {
  icon = shared;
  if (icon != nullptr && (flags & FlagCreated)) icon->create();
}

int32_t FXVDaGraphDiskItem::getDefaultWidth() {
  measure();
  return diskBlockWidth;
}

void FXVDaGraphDiskItem::measure() {
  const auto* disk = daItemAs<FXVDaDisk>(item);
  FXVDaGraphView* view = graphView();
  FXFont* font = view != nullptr ? view->getFont() : nullptr;
  numberText = FXUnicodeString();
  capacityText = FXUnicodeString();
  if (disk != nullptr) {
    if (disk->flags & FXVDaDisk::FlagShowNumbers) disk->getProperty(2, numberText);
    if (disk->kind == FXVDaBrowserItem::KindVolumeDisk)
      capacityText = diskadmin::catalogue(653);
    else
      disk->getProperty(1, capacityText);
  }
  const int32_t numberWidth = font != nullptr ? font->getTextWidth(numberText) : 0;
  const int32_t capacityWidth = font != nullptr ? font->getTextWidth(capacityText) : 0;
  const int32_t iconWide = icon != nullptr ? icon->getWidth() : 0;
  blockWidth = std::max(numberWidth + 9 + iconWide, capacityWidth) + 10;
  diskBlockWidth = std::max(diskBlockWidth, blockWidth);
}

void FXVDaGraphDiskItem::layout() {
  measure();
  FXVDaGraphView* view = graphView();
  const FXFont* font = view != nullptr ? view->getFont() : nullptr;
  const int32_t fontHeight = font != nullptr ? font->getFontHeight() : 0;
  const int32_t iconFrame = icon != nullptr ? icon->getFrameHeight() : 0;
  const int32_t firstRow = icon != nullptr ? std::max(fontHeight, iconFrame) : fontHeight;
  textX = x + 5;
  textY = (height - fontHeight - firstRow) / 2;
  if (icon != nullptr) {
    const int32_t numberPart = (font != nullptr ? font->getTextWidth(numberText) : 0) + 9;
    iconX = int16_t((width - numberPart - icon->getWidth() - 2) / 2 + 1);
    iconY = int16_t((height - fontHeight - iconFrame - 2) / 2 + 1);
    iconWidth = int16_t(icon->getWidth());
    iconHeight = int16_t(iconFrame);
  }
  flags &= ~FlagLayout;
}

void FXVDaGraphDiskItem::render(FXFont* font, bool enabled) {
  const FXIcon* shownIcon = icon;
  const FXVRect place = getIconRect();
  cachedImage = diskadmin::composeGraphBlock(
      parent->getContainerWindow()->getApp(), width, height, [&](FXPaintDevice& scratch) {
        const FXImage* skin = FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageDisk);
        if (skin != nullptr) {
          const int32_t frameHeight = skin->getHeight() / 3;
          FXThemeXP::drawSkin(&scratch, FXRectangle(0, 0, int16_t(width), int16_t(height)), skin,
                              FXRectangle(0, int16_t((enabled ? 0 : 2) * frameHeight),
                                          int16_t(skin->getWidth()), int16_t(frameHeight)),
                              FXVDaBaseGraphView::SkinPlain);
        }
        if (shownIcon != nullptr)
          scratch.drawIcon(
              FXRectangle(int16_t(place.x), int16_t(place.y), int16_t(place.w), int16_t(place.h)),
              shownIcon, 0, enabled ? 0 : 2 * place.h);
      });
  if (cachedImage == nullptr || font == nullptr) return;
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(cachedImage);
  const FXVDaGraphView* view = graphView();
  device->setTextFont(font);
  device->setForeColor(diskadmin::kGraphTextColor);
  if (view != nullptr) device->setBackColor(view->getGraphBackColor().getColor());
  const int32_t fontHeight = font->getFontHeight();
  const int32_t ascent = font->getFontAscent();
  const int32_t row = std::max(icon != nullptr ? icon->getFrameHeight() : 0, fontHeight);
  const int32_t iconWide = icon != nullptr ? icon->getWidth() : 0;
  if (numberText.length() != 0)
    device->drawString(textX + iconWide + 9, textY + (row - fontHeight) / 2 + ascent,
                       numberText.array(), uint32_t(numberText.length()));
  if (capacityText.length() != 0)
    device->drawString(textX, textY + row + 1 + ascent, capacityText.array(),
                       uint32_t(capacityText.length()));
}

void FXVDaGraphDiskItem::paint(FXDC* dc, const FXVRect&, FXRegion&) {
  FXVDaGraphView* view = graphView();
  if (view == nullptr) return;
  const States shown = states();
  if (cachedImage == nullptr) render(view->getFont(), shown.enabled);
  if (cachedImage != nullptr) dc->drawImage(cachedImage, 0, 0);
  dc->setBackColor(view->getGraphBackColor().getColor());
  diskadmin::GraphDecorations decorations;
  decorations.selected = shown.selected;
  decorations.checked = shown.checked;
  decorations.focused = shown.focused;
  decorations.checkImage = view->getCheckImage();
  decorations.width = width;
  decorations.height = height;
  decorations.focusX = 3;
  decorations.focusY = 3;
  decorations.focusWidth = width - 9;
  decorations.focusHeight = height - 9;
  diskadmin::paintGraphDecorations(*dc, decorations);
}

FXUnicodeString FXVDaGraphDiskItem::getTipText() {
  const auto* disk = daItemAs<FXVDaDisk>(item);
  if (disk == nullptr) return FXUnicodeString();
  FXUnicodeString tip, text;
  if (disk->getProperty(2, text)) tip = diskadmin::pattern(626, {text});
  if (disk->getProperty(1, text))
    tip = joined(FXUnicodeString::concatChar(
                     joined(joined(tip, kLineBreak), diskadmin::catalogue(602)), u' '),
                 text);
  if (disk->getProperty(4, text)) tip = joined(joined(tip, kLineBreak), text);
  return tip;
}
