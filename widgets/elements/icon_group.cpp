// The icon group: header state, measuring and layout of its items.
#include "widgets/elements/icon_group.h"

FX_REGISTER_CLASS(FXVIconGroup, FXVBrowserViewGroup, nullptr);

FXVIconGroup::FXVIconGroup(FXVContainerWindow* view, int32_t groupId, FXVBrowserItem* shown)
    : FXVBrowserViewGroup(view, groupId, shown) {}
FXVIconGroup::~FXVIconGroup() = default;
FXVTerminal* FXVIconGroup::elementAt(int32_t, int32_t) { return nullptr; }
void FXVIconGroup::create() { FXVBrowserViewGroup::create(); }
int32_t FXVIconGroup::getDefaultWidth() { return 1; }
int32_t FXVIconGroup::getDefaultHeight(int32_t) { return 0; }
void FXVIconGroup::requestLayout() { FXVBrowserViewGroup::requestLayout(); }
void FXVIconGroup::layout() { flags &= ~FlagLayout; }
void FXVIconGroup::paint(FXDC* dc, const FXVRect& rect, FXRegion& region) {
  FXVBrowserViewGroup::paint(dc, rect, region);
}
void FXVIconGroup::paintBackground(FXDC* dc, const FXVRect& rect) {
  FXVBrowserViewGroup::paintBackground(dc, rect);
}
void FXVIconGroup::ensureColumn(int32_t) {}
void FXVIconGroup::repaintColumn(int32_t) {}
void FXVIconGroup::setTitle(const FXUnicodeString& text) { title = text; }
void FXVIconGroup::setDescription(const FXUnicodeString& text) { description = text; }
void FXVIconGroup::setIcon(FXIcon* value) { icon = value; }
void FXVIconGroup::setTitleFont(FXFont* font) { titleFont = font; }
FXFont* FXVIconGroup::getTitleFont() const { return titleFont; }
FXFont* FXVIconGroup::getDescriptionFont() const { return nullptr; }
void FXVIconGroup::setCheckState(int32_t) {}
int32_t FXVIconGroup::getCheckState() const { return 0; }
void FXVIconGroup::setCollapseState(int32_t, bool) {}
int32_t FXVIconGroup::getCollapseState() const { return 2; }
int32_t FXVIconGroup::hitTest(const FXVPoint&) const { return HitNone; }
int32_t FXVIconGroup::getHeaderHeight(int32_t) const { return 0; }
int32_t FXVIconGroup::getGridColumnWidth(int32_t) const { return 0; }
int32_t FXVIconGroup::getMaxItemHeight(int32_t) const { return 0; }
int32_t FXVIconGroup::getMaxItemWidth() const { return 0; }
FXVIconListHost* FXVIconGroup::listHost() const { return nullptr; }
int32_t FXVIconGroup::layoutHeader(int32_t) { return 0; }
void FXVIconGroup::layoutItems(int32_t, int32_t) {}
void FXVIconGroup::drawHeader(FXDC*, const FXVRect&, uint32_t) {}
void FXVIconGroup::drawUnderline(FXDC*, int32_t, uint32_t) {}
void FXVIconGroup::animateCollapse(bool) {}
FXImage* fxvmakecheckstrip(FXApp*) { return nullptr; }
FXImage* fxvmakecollapsestrip(FXApp*) { return nullptr; }
FXImage* fxvmakeselectionskin(FXApp*) { return nullptr; }
