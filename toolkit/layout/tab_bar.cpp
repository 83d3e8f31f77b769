#include "toolkit/layout/tab_bar.h"

#include <algorithm>

#include "toolkit/io/stream.h"

static const FXMapEntry tabBarMap[] = {
    fxmapentry<&FXTabBar::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXTabBar::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXTabBar::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXTabBar::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXTabBar::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXTabBar::onFocusRight>(MsgFocusRight, 0),
    fxmapentry<&FXTabBar::onCmdOpenItem>(MsgCommand, FXTabBar::IdOpenItem),
    fxmapentry<&FXTabBar::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXTabBar::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXTabBar::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmaprange<&FXTabBar::onUpdOpen>(MsgUpdate, FXTabBar::IdOpenFirst, FXTabBar::IdOpenLast),
    fxmaprange<&FXTabBar::onCmdOpen>(MsgCommand, FXTabBar::IdOpenFirst, FXTabBar::IdOpenLast),
};
FX_REGISTER_CLASS(FXTabBar, FXPacker, tabBarMap);

FXTabBar::FXTabBar() = default;

FXTabBar::FXTabBar(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                   int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, 0, 0) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(identifier);
}

FXTabBar::~FXTabBar() = default;

void FXTabBar::save(FXStream& stream) const {
  FXPacker::save(stream);
  stream.save32(current);
}

void FXTabBar::load(FXStream& stream) {
  FXPacker::load(stream);
  stream.load32(current);
}

void FXTabBar::setCurrent(int32_t index, bool notify) {
  if (index < 0 || index == current) return;
  current = index;
  if (notify) notifyTarget(MsgCommand, reinterpret_cast<void*>(intptr_t(index)));
  requestLayout();
}

void FXTabBar::setTabStyle(uint32_t style) {
  const uint32_t updated = (options & ~TabsMask) | (style & TabsMask);
  if (updated == options) return;
  options = updated;
  requestLayout();
  update();
}

std::vector<FXTabBar::Tab> FXTabBar::shownTabs(int32_t step) const {
  std::vector<Tab> tabs;
  int32_t index = 0;
  for (FXWindow* child = getFirst(); child; ++index) {
    FXWindow* after = child->getNext();
    if (step == 2) {
      if (after == nullptr) break;
      after = after->getNext();
    }
    if (child->isShown()) tabs.push_back({index, child});
    child = after;
  }
  return tabs;
}

void FXTabBar::repairCurrent(const std::vector<Tab>& tabs) {
  int32_t repaired = tabs.empty() ? -1 : tabs.front().index;
  for (const Tab& tab : tabs) {
    if (tab.index <= current) repaired = tab.index;
  }
  current = repaired;
}

int32_t FXTabBar::tabWidth(FXWindow* tab) {
  return (tab->getLayoutHints() & LayoutKeepWidth) ? tab->getWidth() : tab->getDefaultWidth();
}

int32_t FXTabBar::tabHeight(FXWindow* tab, int32_t heightWidth) {
  if (tab->getLayoutHints() & LayoutKeepHeight) return tab->getHeight();
  return tab->getDefaultHeight(heightWidth < 0 ? tab->getWidth() : heightWidth);
}

FXTabBar::TabSizes FXTabBar::measureTabs(const std::vector<Tab>& tabs, int32_t heightWidth) {
  TabSizes sizes;
  for (const Tab& tab : tabs) {
    const int32_t w = tabWidth(tab.window);
    const int32_t h = tabHeight(tab.window, heightWidth);
    sizes.widest = std::max(sizes.widest, w);
    sizes.tallest = std::max(sizes.tallest, h);
    sizes.rowTotal += w;
    sizes.columnTotal += h;
  }
  const int32_t count = int32_t(tabs.size());
  if (options & PackUniformWidth) sizes.rowTotal = count * sizes.widest;
  if (options & PackUniformHeight) sizes.columnTotal = count * sizes.tallest;
  return sizes;
}

void FXTabBar::placeTabs(const std::vector<Tab>& tabs, const TabSizes& sizes, int32_t heightWidth) {
  const int32_t mw = sizes.widest;
  const int32_t mh = sizes.tallest;
  FXWindow* front = nullptr;
  if (vertical()) {
    const int32_t x = farSide() ? width - padRight - border - mw : border + padLeft;
    int32_t y = border + padTop;
    for (const Tab& tab : tabs) {
      FXWindow* window = tab.window;
      int32_t h = (options & PackUniformHeight) ? mh : window->getDefaultHeight(heightWidth);
      if (window->getLayoutHints() & LayoutKeepHeight) h = window->getHeight();
      if (tab.index == current)
        window->position(farSide() ? x - 2 : x, y, mw + 2, h + 3);
      else
        window->position(farSide() ? x - 2 : x + 2, y + 2, mw, h);
      y += h;
    }
  } else {
    int32_t x = border + padLeft;
    const int32_t y = farSide() ? height - padBottom - border - mh : border + padTop;
    for (const Tab& tab : tabs) {
      FXWindow* window = tab.window;
      int32_t w = (options & PackUniformWidth) ? mw : window->getDefaultWidth();
      if (window->getLayoutHints() & LayoutKeepWidth) w = window->getWidth();
      if (tab.index == current)
        window->position(x, farSide() ? y - 2 : y, w + 3, mh + 2);
      else
        window->position(x + 2, farSide() ? y - 2 : y + 2, w, mh);
      x += w;
    }
  }
  for (const Tab& tab : tabs) {
    tab.window->update();
    if (tab.index == current) front = tab.window;
  }
  if (front) front->raise();
}

void FXTabBar::layout() {
  const std::vector<Tab> tabs = shownTabs(1);
  repairCurrent(tabs);
  placeTabs(tabs, measureTabs(tabs, 0), 0);
  flags &= ~FlagNeedsLayout;
}

int32_t FXTabBar::getDefaultWidth() {
  const TabSizes sizes = measureTabs(shownTabs(1), 0);
  const int32_t tabs = vertical() ? sizes.widest : sizes.rowTotal + 5;
  return tabs + padLeft + padRight + 2 * border;
}

int32_t FXTabBar::getDefaultHeight(int32_t) {
  const TabSizes sizes = measureTabs(shownTabs(1), 0);
  const int32_t tabs = vertical() ? sizes.columnTotal + 5 : sizes.tallest;
  return tabs + padTop + padBottom + 2 * border;
}
