// The tab book: tabs and pages in pairs, the page area beside the tabs, the child without a
// partner, tab items that open on a click or Space, focus along the tabs and across into the
// pages, and the skins of the skinned look.

#include "toolkit/layout/tab_book.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/tab_frame.h"
#include "toolkit/layout/tab_item.h"
#include "toolkit/layout/tab_skins.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;
using wintest::FocusableWindow;
using wintest::RecordingTarget;

class TabBookTest : public wintest::WindowEventsTest {
 protected:
  FXTabBook* book(uint32_t options = 0) {
    return new FXTabBook(shell, &target, 4, options, 0, 0, 200, 150, 0, 0, 0, 0);
  }
  // Tab items "One", "Two", "Three" with frame pages, each page holding one focusable child.
  FXTabBook* itemBook() {
    FXTabBook* made = book();
    for (const char16_t* text : {u"One", u"Two", u"Three"}) {
      items.push_back(new FXTabItem(made, FXUnicodeString::fromUtf16(text), nullptr, 0, 0, 0, 0, 0,
                                    2, 2, 2, 2));
      pages.push_back(new FXTabFrame(made, 0, 0, 0, 0, 0));
      inside.push_back(new FocusableWindow(pages.back(), 0, 0, 0, 10, 10));
      inside.back()->show();
    }
    shell->create();
    made->layout();
    return made;
  }
  int32_t key(FXWindow* window, uint32_t type, uint32_t code) {
    FXEvent event;
    event.code = code;
    return window->handle(nullptr, fxsel(type, 0), &event);
  }
  // The skinned paint of a tab, then the colour on the screen one pixel below its top middle.
  uint32_t topStrip(FXTabItem* item) {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(item);
    item->paintEvent(device.get(), FXRectangle(0, 0, 200, 200));
    int16_t x = int16_t(item->getWidth() / 2);
    int16_t y = 1;
    item->translateToScreen(x, y);
    return screenColour(x, y);
  }
  int32_t move(FXWindow* window, uint32_t type) {
    FXEvent event;
    return window->handle(nullptr, fxsel(type, 0), &event);
  }

  RecordingTarget target;
  std::vector<FXTabItem*> items;
  std::vector<FXTabFrame*> pages;
  std::vector<FXWindow*> inside;
};

TEST_F(TabBookTest, PagesFillTheAreaBesideTheTabsAndOnlyTheCurrentOneShows) {
  struct Case {
    uint32_t options;
    Rect page;
  };
  const Case cases[] = {
      {TabsTop, {0, 20, 200, 130}},
      {TabsFarSide, {0, 0, 200, 130}},
      {TabsVertical, {40, 0, 160, 150}},
      {TabsVertical | TabsFarSide, {0, 0, 160, 150}},
  };
  for (const Case& c : cases) {
    FXTabBook* made = book(c.options);
    std::vector<FXWindow*> children;
    for (int32_t i = 0; i < 2; ++i) {
      children.push_back(new SizedChild(made, 0, 30 + 10 * i, 20));
      children.push_back(new SizedChild(made, 0, 10, 10));
    }
    // Without a partner: neither tab nor page.
    FXWindow* odd = new SizedChild(made, 0, 70, 70);
    odd->resize(33, 33);
    made->setCurrent(1);
    made->layout();
    EXPECT_EQ(rectOf(children[1]), c.page) << std::hex << c.options;
    EXPECT_EQ(rectOf(children[3]), c.page) << std::hex << c.options;
    EXPECT_FALSE(children[1]->isShown());
    EXPECT_TRUE(children[3]->isShown());
    EXPECT_EQ(rectOf(odd), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(made->getCurrent(), 1);
  }
}

TEST_F(TabBookTest, AHiddenTabHidesItsPageAndLeavesTheDefaultSize) {
  FXTabBook* made = book();
  std::vector<FXWindow*> children;
  for (int32_t i = 0; i < 3; ++i) {
    children.push_back(new SizedChild(made, 0, 30, 20));
    children.push_back(new SizedChild(made, 0, 100 + 10 * i, 50 + 10 * i));
  }
  EXPECT_EQ(made->getDefaultWidth(), std::max(120, 3 * 30 + 5));
  EXPECT_EQ(made->getDefaultHeight(200), 20 + 70);
  children[4]->hide();  // tab 2
  EXPECT_EQ(made->getDefaultWidth(), 110);
  EXPECT_EQ(made->getDefaultHeight(200), 20 + 60);
  made->setCurrent(2);
  made->layout();
  EXPECT_EQ(made->getCurrent(), 1);
  EXPECT_FALSE(children[5]->isShown());
  EXPECT_TRUE(children[3]->isShown());
}

TEST_F(TabBookTest, AClickOrSpaceOnATabMakesItCurrent) {
  FXTabBook* made = itemBook();
  EXPECT_EQ(key(items[1], MsgKeyPress, 'a'), 0);
  EXPECT_EQ(made->getCurrent(), 0);
  for (uint32_t space : {32u, 0x7F80u}) {
    const int32_t pair = space == 32 ? 1 : 2;
    EXPECT_EQ(key(items[size_t(pair)], MsgKeyPress, space), 1);
    EXPECT_EQ(made->getCurrent(), pair);
    EXPECT_EQ(key(items[size_t(pair)], MsgKeyRelease, space), 1);
  }
  FXEvent press;
  items[0]->handle(nullptr, fxsel(MsgLeftButtonPress, 0), &press);
  EXPECT_EQ(made->getCurrent(), 0);
  EXPECT_TRUE(items[0]->getFlags() & FXWindow::FlagPressed);
  items[0]->handle(nullptr, fxsel(MsgLeftButtonRelease, 0), &press);
  EXPECT_FALSE(items[0]->getFlags() & FXWindow::FlagPressed);
  std::vector<intptr_t> told;
  for (const wintest::Received& received : target.ofType(MsgCommand))
    told.push_back(reinterpret_cast<intptr_t>(received.data));
  EXPECT_EQ(told, (std::vector<intptr_t>{1, 2, 0}));
  // A disabled tab does not open.
  items[1]->disable();
  EXPECT_EQ(key(items[1], MsgKeyPress, 32), 0);
  EXPECT_EQ(made->getCurrent(), 0);
}

TEST_F(TabBookTest, FocusMovesAlongTheTabsAndAcrossIntoThePage) {
  FXTabBook* made = itemBook();
  // The plain look (8 bits per pixel) pads the pages 4 all round.
  EXPECT_EQ(pages[0]->getPadRight(), 4);
  EXPECT_EQ(pages[0]->getPadBottom(), 4);
  items[0]->setFocus();
  // Across the wrong way, and along the wrong axis: nothing.
  EXPECT_EQ(move(made, MsgFocusUp), 0);
  EXPECT_EQ(move(made, MsgFocusRight), 1);
  EXPECT_EQ(made->getFocus(), items[1]);
  EXPECT_EQ(made->getCurrent(), 1);
  made->layout();
  EXPECT_EQ(move(made, MsgFocusDown), 1);
  EXPECT_EQ(made->getFocus(), pages[1]);
  EXPECT_EQ(pages[1]->getFocus(), inside[1]);
  EXPECT_EQ(move(made, MsgFocusDown), 0);
  EXPECT_EQ(move(made, MsgFocusUp), 1);
  EXPECT_EQ(made->getFocus(), items[1]);
  EXPECT_EQ(move(made, MsgFocusLeft), 1);
  EXPECT_EQ(made->getFocus(), items[0]);
  EXPECT_EQ(made->getCurrent(), 0);
  // Backwards from a page: its own tab first.
  made->setCurrent(2);
  made->layout();
  inside[2]->setFocus();
  EXPECT_EQ(move(made, MsgFocusPrev), 1);
  EXPECT_EQ(made->getFocus(), items[2]);
  // Forwards from a page: the next tab; none after the last.
  inside[1]->setFocus();
  EXPECT_EQ(move(made, MsgFocusNext), 1);
  EXPECT_EQ(made->getFocus(), items[2]);
  EXPECT_EQ(move(made, MsgFocusNext), 0);
}

TEST_F(TabBookTest, TheSkinsDecodeToTheirSizesAndTheCurrentTabDrawsItsState) {
  open(wintest::kScreen640x32);
  struct Case {
    const FXEmbeddedArt* art;
    int32_t width, height;
  };
  for (const Case& c : {Case{&fxart_tab_item_skin, 18, 72}, Case{&fxart_tab_frame_skin, 48, 48}}) {
    std::unique_ptr<FXIcon> icon(
        application().loadIcon(c.art->bytes, c.art->size, 0, 0xff000000u, 0));
    EXPECT_EQ(icon->getWidth(), c.width);
    EXPECT_EQ(icon->getHeight(), c.height);
  }
  // The skinned paint of a top tab: the current state has its coloured strip along the top,
  // in a book (tabs every other child) and in a bare bar (every child a tab).
  shell = topLevel(10, 10, 300, 200);
  itemBook();
  auto* bar = new FXTabBar(shell, nullptr, 0, 0, 0, 100, 200, 40, 0, 0, 0, 0);
  std::vector<FXTabItem*> barItems;
  for (const char16_t* text : {u"A", u"B", u"C"})
    barItems.push_back(
        new FXTabItem(bar, FXUnicodeString::fromUtf16(text), nullptr, 0, 0, 0, 0, 0, 8, 8, 2, 2));
  bar->setCurrent(2);
  shell->create();
  showTree(shell);
  walk();
  // The skinned page keeps its shadow clear on the right and at the bottom.
  EXPECT_EQ((std::vector<int32_t>{pages[0]->getPadLeft(), pages[0]->getPadRight(),
                                  pages[0]->getPadTop(), pages[0]->getPadBottom()}),
            (std::vector<int32_t>{4, 6, 4, 6}));
  const uint32_t bookStrips[] = {topStrip(items[0]), topStrip(items[1])};
  EXPECT_NE(bookStrips[0], bookStrips[1]);
  EXPECT_EQ(topStrip(barItems[2]), bookStrips[0]);
  EXPECT_EQ(topStrip(barItems[1]), bookStrips[1]);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
