// The icon item: its cells, the list it asks, measuring and layout.
#include "widgets/elements/icon_item.h"

#include <algorithm>
#include <typeinfo>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "widgets/elements/column_info.h"
#include "widgets/elements/container.h"

FX_REGISTER_CLASS(FXVIconItem, FXVBrowserViewItem, nullptr);

namespace {

// An icon's size as the item places it: its width and one frame's height.
struct IconSize {
  int32_t w = 0;
  int32_t h = 0;
  bool present = false;
};

}  // namespace

FXVIconItem* fxviconitemof(FXVTerminal* element) {
  if (element != nullptr && typeid(*element) == typeid(FXVIconItem))
    return static_cast<FXVIconItem*>(element);
  return dynamic_cast<FXVIconItem*>(element);
}

void FXVIconItem::lookAhead(FXVTerminal* element, int32_t stage) {
  constexpr size_t kLine = 64;
  if (stage == 0) {
    const auto* bytes = reinterpret_cast<const char*>(element);
    for (size_t offset = 0; offset < sizeof(FXVIconItem); offset += kLine)
      __builtin_prefetch(bytes + offset, 1);
    // A row that starts inside a line ends in one the steps above do not reach.
    __builtin_prefetch(bytes + sizeof(FXVIconItem) - 1, 1);
    return;
  }
  const FXVIconItem* item = fxviconitemof(element);
  if (item == nullptr) return;
  __builtin_prefetch(item->getItem(), 1);
  if (!item->cells.empty()) item->cells.begin()->second.text.prefetchRecord();
}

void FXVIconItem::lookAheadForPlacement(const FXVTerminal* element) {
  const auto* bytes = reinterpret_cast<const char*>(element);
  __builtin_prefetch(bytes, 1);
  __builtin_prefetch(bytes + sizeof(FXVTerminal) - 1, 1);
}

int32_t fxviconsizeindex(int32_t viewMode) {
  if (viewMode <= ViewModeDetails) return 0;
  return viewMode == ViewModeIcons ? 1 : 2;
}

FXVIconItem::FXVIconItem(FXVContainer* group, FXVBrowserItem* shown)
    : FXVBrowserViewItem(group, shown) {}

// The cells go before the browser-item part, which releases the item.
FXVIconItem::~FXVIconItem() { cells.clear(); }

void FXVIconItem::resolveHost() const {
  FXVContainerWindow* window = parent != nullptr ? parent->getContainerWindow() : nullptr;
  if (window == hostWindow) return;
  hostWindow = window;
  cachedHost = dynamic_cast<FXVIconListHost*>(window);
  cachedView = dynamic_cast<FXVBrowserView*>(window);
}

FXVIconListHost* FXVIconItem::listHost() const {
  resolveHost();
  return cachedHost;
}

FXVBrowserView* FXVIconItem::listView() const {
  resolveHost();
  return cachedView;
}

void FXVIconItem::create() {
  if (flags & FlagCreated) return;
  // Plain texts without icons have nothing to create: their cells are not visited.
  if (!(flags & FlagCellsToCreate)) return FXVBrowserViewItem::create();
  for (auto& [column, cell] : cells) {
    for (FXVIconTriple& triple : cell.icons)
      for (FXIcon* icon : triple.icons)
        if (icon != nullptr) icon->create();
    cell.text->create();
  }
  FXVBrowserViewItem::create();
}

FXVIconCell* FXVIconItem::storedCell(int32_t column) const {
  auto found = cells.find(column);
  return found == cells.end() ? nullptr : const_cast<FXVIconCell*>(&found->second);
}

FXVIconCell* FXVIconItem::findCell(int32_t column) const {
  if (flags & FlagCellsWaiting) const_cast<FXVIconItem*>(this)->placeCells();
  return storedCell(column);
}

void FXVIconItem::place(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  const bool sizeChanged = newWidth != width || newHeight != height;
  if (sizeChanged || newX != x || newY != y) {
    // A new row has no area yet to repaint.
    if (width > 0 && height > 0) update({0, 0, width, height});
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    update({0, 0, width, height});
  } else if (flags & FlagLayout) {
    // The cells may move inside the unchanged rectangle.
    update({0, 0, width, height});
  }
  if (sizeChanged || (flags & FlagLayout)) flags = (flags & ~FlagLayout) | FlagCellsWaiting;
}

void FXVIconItem::placeCells() {
  if (!(flags & FlagCellsWaiting)) return;
  flags &= ~FlagCellsWaiting;
  quietLayout = true;
  layout();
  quietLayout = false;
}

FXVIconCell* FXVIconItem::cellFor(int32_t column) {
  const FXVIconListHost* host = listHost();
  uint32_t columnFlags = host != nullptr ? host->getColumnFlags(column) : 0;
  if (host != nullptr && host->usesFormattedText()) columnFlags |= ColumnFormattedText;
  const bool formatted = (columnFlags & ColumnFormattedText) != 0;
  auto [at, made] = cells.try_emplace(column);
  FXVIconCell& slot = at->second;
  if (slot.text && slot.text->isFormatted() == formatted) return &slot;
  // A cell just made is empty already; only a remade one starts afresh.
  if (!made) slot = FXVIconCell();
  if (columnFlags & ColumnProgress) {
    slot.text.reset(std::make_unique<FXVIconItemProgress>());
  } else if (formatted) {
    flags |= FlagCellsToCreate;
    FXVBrowserView* view = listView();
    slot.text.reset(
        std::make_unique<FXVIconItemFormatted>(view != nullptr ? view->getApp() : nullptr));
  } else {
    slot.text.makePlain();
  }
  return &slot;
}

void FXVIconItem::ensureCell(int32_t column) {
  cellFor(column);
  requestLayout();
}

void FXVIconItem::repaintCell(int32_t column) {
  const FXVIconCell* cell = findCell(column);
  if (cell == nullptr) return;
  update(cell->textRect);
  update(cell->iconRect);
}

FXUnicodeString FXVIconItem::getCellText(int32_t column) const {
  const FXVIconCell* cell = storedCell(column);
  return cell != nullptr ? cell->text->getText() : FXUnicodeString();
}

void FXVIconItem::setCellText(int32_t column, const FXUnicodeString& text) {
  if (text == getCellText(column)) return;
  cellFor(column)->text->setText(text);
  update({0, 0, width, height});
  requestLayout();
}

void FXVIconItem::setCellIcon(int32_t column, int32_t index, FXIcon* icon, int32_t size) {
  if (index < 0 || size < 0 || size > 2) return;
  if (icon == nullptr) {
    FXVIconCell* cell = storedCell(column);
    if (cell == nullptr || size_t(index) >= cell->icons.size()) return;
    cell->icons[size_t(index)].icons[size] = nullptr;
  } else {
    FXVIconCell* cell = cellFor(column);
    if (size_t(index) >= cell->icons.size()) cell->icons.resize(size_t(index) + 1);
    cell->icons[size_t(index)].icons[size] = icon;
    flags |= FlagCellsToCreate;
    if (flags & FlagCreated) icon->create();
  }
  update({0, 0, width, height});
  requestLayout();
}

bool FXVIconItem::isIconMode(const FXVIconListHost* list) {
  if (list == nullptr) list = listHost();
  return list != nullptr && list->getViewMode() > ViewModeDetails;
}

namespace {

FXIcon* currentIcon(const FXVIconCell& cell, int32_t sizeIndex) {
  if (cell.icons.empty()) return nullptr;
  return cell.icons.front().icons[std::clamp(sizeIndex, 0, 2)];
}

// The icon the cell shows in the list's current size, or a check-box frame for that column.
IconSize cellIconSize(const FXVIconCell& cell, int32_t column, const FXVIconListHost& host) {
  if (column == FXVIconItem::CheckColumn) {
    const FXImage* strip = host.getCheckStrip();
    if (strip == nullptr) return {};
    return {strip->getWidth(), strip->getHeight() / 12, true};
  }
  const FXIcon* icon = currentIcon(cell, host.getIconSizeIndex());
  if (icon == nullptr) return {};
  return {icon->getWidth(), icon->getFrameHeight(), true};
}

// A text that has not been fitted yet still counts one line.
int32_t textHeight(FXVIconItemText& text, FXFont* font) {
  const int32_t height = text.getHeight(font);
  if (height == 0 && !text.isEmpty()) return font->getFontHeight();
  return height;
}

}  // namespace

int32_t FXVIconItem::measureCellWidth(int32_t column) {
  const FXVIconListHost* host = listHost();
  if (column == CheckColumn) {
    const FXImage* strip = host != nullptr ? host->getCheckStrip() : nullptr;
    return (strip != nullptr ? strip->getWidth() : 0) + 4;
  }
  const FXVIconCell* cell = findCell(column);
  if (cell == nullptr || host == nullptr) return 9;
  // The icon's height stands for its width: the list's icons are square.
  const IconSize icon = cellIconSize(*cell, column, *host);
  const int32_t iconPart = icon.present ? icon.h + 2 : 0;
  return iconPart + cell->text->getWidth(host->getStyleFont()) + 9;
}

int32_t FXVIconItem::getDefaultWidth() { return measureCellWidth(0); }

int32_t FXVIconItem::getDefaultHeight(int32_t availableWidth) {
  const FXVIconListHost* host = listHost();
  FXVIconCell* cell = findCell(0);
  if (cell == nullptr || host == nullptr) return 0;
  FXFont* font = host->getStyleFont();
  const IconSize icon = cellIconSize(*cell, 0, *host);
  if (host->getViewMode() == ViewModeIcons) {
    cell->text->fit(font, availableWidth - 4, 2, false);
    return cell->text->getHeight(font) + (icon.present ? icon.h + 4 : 0) + 6;
  }
  int32_t result = textHeight(*cell->text.get(), font) + 4;
  if (icon.present) result = std::max(result, icon.h + 4);
  if (const FXImage* skin = host->getSelectionSkin()) result = std::max(result, skin->getHeight() + 6);
  return result;
}

void FXVIconItem::layout() {
  flags &= ~FlagCellsWaiting;
  const FXVIconListHost* host = listHost();
  if (host != nullptr && host->getViewMode() == ViewModeDetails) {
    // Laying a cell out never adds one, and map nodes stay put while others are added.
    for (const auto& entry : cells)
      layoutCell(entry.first,
                 {host->getColumnOffset(entry.first), 0, host->getColumnWidth(entry.first), height});
  } else {
    layoutCell(0, {0, 0, width, height});
  }
  flags &= ~FlagLayout;
}
