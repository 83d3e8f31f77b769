#include "toolkit/layout/tab_book.h"

#include <algorithm>

static const FXMapEntry tabBookMap[] = {
    fxmapentry<&FXTabBook::onCmdOpenItem>(MsgCommand, FXTabBar::IdOpenItem),
    fxmapentry<&FXTabBook::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXTabBook::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXTabBook::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXTabBook::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXTabBook::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXTabBook::onFocusRight>(MsgFocusRight, 0),
};
FX_REGISTER_CLASS(FXTabBook, FXTabBar, tabBookMap);

FXTabBook::FXTabBook() = default;

FXTabBook::FXTabBook(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options,
                     int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                     int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXTabBar(parent, target, identifier, options, x, y, width, height, padLeft, padRight, padTop,
               padBottom) {}

FXTabBook::~FXTabBook() = default;

FXRectangle FXTabBook::pageArea(const TabSizes& sizes) const {
  const int32_t left = border + padLeft;
  const int32_t top = border + padTop;
  const int32_t innerWidth = width - padLeft - padRight - 2 * border;
  const int32_t innerHeight = height - padTop - padBottom - 2 * border;
  if (vertical()) {
    return FXRectangle(farSide() ? left : left + sizes.widest, top, innerWidth - sizes.widest,
                       innerHeight);
  }
  return FXRectangle(left, farSide() ? top : top + sizes.tallest, innerWidth,
                     innerHeight - sizes.tallest);
}

FXWindow* FXTabBook::showCurrentPage() {
  FXWindow* currentPage = nullptr;
  int32_t pair = 0;
  for (FXWindow* tab = getFirst(); tab; tab = tab->getNext()->getNext(), ++pair) {
    FXWindow* page = tab->getNext();
    if (page == nullptr) {
      tab->resize(0, 0);
      break;
    }
    if (pair == current) {
      page->show();
      currentPage = page;
    } else {
      page->hide();
    }
  }
  return currentPage;
}

void FXTabBook::layout() {
  const std::vector<Tab> tabs = shownTabs(2);
  repairCurrent(tabs);
  const TabSizes sizes = measureTabs(tabs, -1);
  const FXRectangle page = pageArea(sizes);
  placeTabs(tabs, sizes, page.w);
  for (const Tab& tab : tabs) tab.window->getNext()->position(page.x, page.y, page.w, page.h);
  if (FXWindow* currentPage = showCurrentPage()) currentPage->raise();
  for (const Tab& tab : tabs) {
    if (tab.index == current) tab.window->raise();
  }
  flags &= ~FlagNeedsLayout;
}

int32_t FXTabBook::widestPage() {
  int32_t widest = 0;
  for (const Tab& tab : shownTabs(2))
    widest = std::max(widest, tab.window->getNext()->getDefaultWidth());
  return widest;
}

int32_t FXTabBook::tallestPage(int32_t width) {
  int32_t tallest = 0;
  for (const Tab& tab : shownTabs(2))
    tallest = std::max(tallest, tab.window->getNext()->getDefaultHeight(width));
  return tallest;
}

int32_t FXTabBook::getDefaultWidth() {
  const TabSizes sizes = measureTabs(shownTabs(2), -1);
  const int32_t inner =
      vertical() ? sizes.widest + widestPage() : std::max(widestPage(), sizes.rowTotal + 5);
  return inner + padLeft + padRight + 2 * border;
}

int32_t FXTabBook::getDefaultHeight(int32_t width) {
  const int32_t innerWidth = width - padLeft - padRight - 2 * border;
  const TabSizes sizes = measureTabs(shownTabs(2), vertical() ? 0 : innerWidth);
  const int32_t inner = vertical() ? std::max(tallestPage(0), sizes.columnTotal + 5)
                                   : sizes.tallest + tallestPage(innerWidth);
  return inner + padTop + padBottom + 2 * border;
}
