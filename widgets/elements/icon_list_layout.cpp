// The icon list's geometry: cell sizes, the stacking of its groups, the header's place, scrolling,
// painting and the background picture.
#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/visual.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"
#include "widgets/elements/icon_list_edit_field.h"

namespace {

constexpr int32_t kMinRowHeight = 20;
constexpr int32_t kIconCell = 72;
constexpr int32_t kIconCellChars = 7;
constexpr int32_t kTileWidth = 196;
constexpr int32_t kTileHeight = 52;
constexpr int32_t kCheckPadding = 20;
constexpr int32_t kEmptyTextSlot = 1228;
constexpr int32_t kEmptyTextMargin = 5;
// A copy of the background picture is composed onto the back colour.
constexpr uint32_t kImageNeedsCopy = 0x8;
constexpr int32_t kMinPictureDepth = 16;

int32_t listTextWidth(const FXFont* font, const char16_t* text, int32_t count) {
  return font != nullptr ? font->getTextWidth(text, count) : 0;
}

}  // namespace

int32_t FXVIconList::measureWidth() const {
  auto* self = const_cast<FXVIconList*>(this);
  return self->viewportWidth() - (vertical->isShown() ? vertical->getWidth() : 0);
}

int32_t FXVIconList::stretchWidth() const {
  return const_cast<FXVIconList*>(this)->viewportWidth() - vertical->getDefaultWidth();
}

int32_t FXVIconList::headerHeight() {
  return viewMode == ModeDetails && header != nullptr ? header->getDefaultHeight(0) : 0;
}

void FXVIconList::measure() {
  const int32_t w = measureWidth();
  if ((flags & FlagAutoSize) && !isEmpty() && width > 1) {
    autoSizeColumns();
    stretchColumns();
    flags &= ~FlagAutoSize;
  }
  cellWidth = cellHeight = 0;
  const FXFont* font = currentStyle.font;
  const int32_t fontHeight = font != nullptr ? font->getFontHeight() : 0;
  const char16_t charSample[] = {u'x', 0};
  const int32_t tileWidth = currentStyle.tileWidthChars != 0
                                ? currentStyle.tileWidthChars * listTextWidth(font, charSample, 2)
                                : kTileWidth;
  switch (viewMode) {
    case ModeList:
      for (FXVIconGroup* group : iconGroups())
        cellWidth = std::max(cellWidth, group->getMaxItemWidth());
      cellHeight = std::max(kMinRowHeight, fontHeight);
      break;
    case ModeDetails:
      cellWidth = std::max(w, header->getDefaultWidth());
      cellHeight = std::max(kMinRowHeight, fontHeight);
      break;
    case ModeIcons:
      cellWidth = std::max(kIconCell, kIconCellChars * listTextWidth(font, u"M", 1));
      cellHeight = kIconCell;
      break;
    case ModeTiles:
      cellWidth = tileWidth;
      cellHeight = kTileHeight;
      break;
    case ModeCategory:
      cellWidth = tileWidth;
      cellHeight = kTileHeight;
      if (w > 1)
        for (FXVIconGroup* group : iconGroups())
          cellHeight = std::max(cellHeight, group->getMaxItemHeight(cellWidth));
      break;
    default:
      break;
  }
  flags &= ~FlagMeasure;
  int32_t y = headerHeight();
  for (FXVTerminal* group : root.getElements()) {
    const int32_t h = group->getDefaultHeight(w);
    group->position(0, y, w, h);
    y += h;
  }
}

// Cell sizes are a cache of measure: asking for them brings it up to date.
int32_t FXVIconList::getCellWidth() const {
  if (flags & FlagMeasure) const_cast<FXVIconList*>(this)->measure();
  return cellWidth;
}

int32_t FXVIconList::getCellHeight() const {
  if (flags & FlagMeasure) const_cast<FXVIconList*>(this)->measure();
  return cellHeight;
}

int32_t FXVIconList::contentWidth() {
  if (flags & FlagMeasure) measure();
  if (viewMode == ModeDetails) return header->getDefaultWidth();
  int32_t widest = 0;
  for (FXVTerminal* group : root.getElements()) widest = std::max(widest, group->getWidth());
  return widest;
}

int32_t FXVIconList::contentHeight() {
  if (flags & FlagMeasure) measure();
  if (root.getElements().empty()) return 0;
  const FXVTerminal* last = root.getElements().back();
  return last->getY() + last->getHeight();
}

int32_t FXVIconList::getDefaultWidth() { return contentWidth(); }

int32_t FXVIconList::getDefaultHeight(int32_t forWidth) {
  int32_t total = headerHeight();
  for (FXVTerminal* group : root.getElements()) total += group->getDefaultHeight(forWidth);
  return total;
}

void FXVIconList::layout() {
  const bool animating = (root.getFlags() & FXVTerminal::FlagAnimating) != 0;
  for (int32_t round = 0; round < 2; ++round) {
    const bool barShown = vertical->isShown();
    measure();
    if (animating) break;
    FXVContainerWindow::layout();
    if (vertical->isShown() == barShown) break;
  }
  placeHeader(animating);
  if (backgroundImage != nullptr)
    backgroundRect = {width - backgroundImage->getWidth(), height - backgroundImage->getHeight(),
                      backgroundImage->getWidth(), backgroundImage->getHeight()};
  placeRenameEditor();
  if ((scrollDeferred & 1u) && focus != nullptr) {
    makeElementVisible(focus);
    clearScrollDeferred();
  }
  flags &= ~FlagNeedsLayout;
}

void FXVIconList::placeHeader(bool animating) {
  if (viewMode != ModeDetails) {
    if (animating) return;
    header->hide();
    horizontal->setLine(cellWidth);
    vertical->setLine(cellHeight);
    return;
  }
  const int32_t headerWidth = std::max(header->getDefaultWidth(), shownWidth);
  const int32_t height = header->getDefaultHeight(0);
  if (options & ListGroupChecks) header->setPadLeft(kCheckPadding);
  header->position(positionX, 0, headerWidth, height);
  header->show();
  if (animating) return;
  horizontal->setLine(listTextWidth(currentStyle.font, u"W", 1));
  vertical->setLine(cellHeight);
  vertical->setRange(contentHeight() - height);
  vertical->setPage(shownHeight - height);
}

void FXVIconList::shiftContents(int32_t x, int32_t y) {
  const int32_t dx = x - positionX;
  const int32_t dy = y - positionY;
  positionX = x;
  positionY = y;
  int32_t top = 0;
  if (viewMode == ModeDetails) {
    header->move(x, 0);
    top = header->getDefaultHeight(0);
  }
  if (hasBackgroundImage())
    FXWindow::update();
  else
    scroll(0, top, shownWidth, shownHeight, dx, dy);
  if (renameEditor != nullptr)
    renameEditor->move(renameEditor->getX() + dx, renameEditor->getY() + dy);
}

void FXVIconList::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  // Columns do not change while the rows paint.
  keepColumnPlaces();
  FXVContainerWindow::paint(device, rectangle);
  paintColumnsKept = false;
  paintRenameFrame(device);
  if (!isEmpty()) return;
  device->setOrigin(0, 0);
  const FXFont* font = defaultStyle.font;
  int32_t y = kEmptyTextMargin + (font != nullptr ? font->getFontAscent() : 0);
  if (header->isShown()) y += header->getHeight();
  const FXUnicodeString text = fxviconlisttext(kEmptyTextSlot);
  device->setForeColor(currentStyle.colors[FXVIconListStyle::Text].getColor());
  device->setTextFont(defaultStyle.font);
  device->drawString(kEmptyTextMargin, y, text.array(), text.length());
}

// Background picture.

bool FXVIconList::hasBackgroundImage() const {
  const FXVisual* visual = getApp()->getDefaultVisual();
  return backgroundImage != nullptr && visual != nullptr && visual->getDepth() >= kMinPictureDepth;
}

void FXVIconList::dropBackgroundCache() {
  if (backgroundCache != backgroundImage) delete backgroundCache;
  backgroundCache = nullptr;
}

void FXVIconList::setBackgroundImage(FXImage* image) {
  if (image == backgroundImage) return;
  dropBackgroundCache();
  backgroundImage = image;
  if (image != nullptr) image->create();
  FXWindow::update();
}

void FXVIconList::composeBackgroundCache() {
  if (!(backgroundImage->getOptions() & kImageNeedsCopy)) {
    backgroundCache = backgroundImage;
    return;
  }
  const int32_t w = backgroundImage->getWidth(), h = backgroundImage->getHeight();
  auto* copy = new FXImage(getApp(), nullptr, 0, w, h);
  copy->create();
  {
    std::unique_ptr<FXPaintDevice> dc = FXPaintDevice::forDrawable(copy);
    dc->setForeColor(backColor.getColor());
    dc->paintRect(0, 0, w, h);
    dc->drawImage(backgroundImage, 0, 0);
  }
  backgroundCache = copy;
}

void FXVIconList::paintWindowBackground(FXDC* dc, const FXVRect& rect) {
  if (backgroundCache == nullptr && backgroundImage != nullptr) composeBackgroundCache();
  FXRegion region;
  dc->clipRegion(region);
  region *= FXRegion::fromRect(rect.x, rect.y, rect.w, rect.h);
  const FXVRect part = fxvintersection(backgroundRect, rect);
  if (backgroundCache != nullptr && !part.empty()) {
    dc->drawImage(FXRectangle(int16_t(part.x), int16_t(part.y), int16_t(part.w), int16_t(part.h)),
                  backgroundCache,
                  part.x - backgroundRect.x, part.y - backgroundRect.y);
    region -= FXRegion::fromRect(part.x, part.y, part.w, part.h);
  }
  dc->paintRegion(region);
}
