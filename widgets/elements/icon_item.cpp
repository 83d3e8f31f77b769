// The icon item: its cells, the list it asks, measuring and layout.
#include "widgets/elements/icon_item.h"

FX_REGISTER_CLASS(FXVIconItem, FXVBrowserViewItem, nullptr);

int32_t fxviconsizeindex(int32_t viewMode) {
  if (viewMode <= ViewModeDetails) return 0;
  return viewMode == ViewModeIcons ? 1 : 2;
}

FXVIconItem::FXVIconItem(FXVContainer* group, FXVBrowserItem* shown)
    : FXVBrowserViewItem(group, shown) {}

FXVIconItem::~FXVIconItem() = default;

void FXVIconItem::create() { FXVBrowserViewItem::create(); }
int32_t FXVIconItem::getDefaultWidth() { return 9; }
int32_t FXVIconItem::getDefaultHeight(int32_t) { return 0; }
void FXVIconItem::layout() { flags &= ~FlagLayout; }
void FXVIconItem::paint(FXDC*, const FXVRect&, FXRegion&) {}
void FXVIconItem::ensureCell(int32_t) {}
void FXVIconItem::repaintCell(int32_t) {}
void FXVIconItem::setCellText(int32_t, const FXUnicodeString&) {}
void FXVIconItem::setCellIcon(int32_t, int32_t, FXIcon*, int32_t) {}
int32_t FXVIconItem::measureCellWidth(int32_t) { return 9; }
FXVRect FXVIconItem::getTextRect(int32_t) { return {}; }
void FXVIconItem::drawCell(FXDC*, int32_t, const FXVRect&, int32_t) {}
void FXVIconItem::layoutCell(int32_t, const FXVRect&) { flags &= ~FlagLayout; }
bool FXVIconItem::isIconMode(const FXVIconListHost*) { return false; }
FXUnicodeString FXVIconItem::getCellText(int32_t) const { return {}; }
FXVIconCell* FXVIconItem::cellFor(int32_t) { return nullptr; }
FXVIconCell* FXVIconItem::findCell(int32_t) const { return nullptr; }
FXVIconListHost* FXVIconItem::listHost() const { return nullptr; }
FXVBrowserView* FXVIconItem::listView() const { return nullptr; }
