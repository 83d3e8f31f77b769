// The window menu: its entries in order with their icons and commands, the icons' pixels, and the
// close entry following the active frame's close decoration through the client.

#include "toolkit/mdi/mdi_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "toolkit/draw/icon.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/tests/mdi/mdi_client_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MDIMenuTest : public mditest::MDIClientTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
  void SetUp() override {
    MDIClientTest::SetUp();
    menu = new FXMDIMenu(shell, client);
  }
  FXMenuCommand* entry(int32_t index) const {
    return static_cast<FXMenuCommand*>(menu->childAtIndex(index));
  }
  // The icon as rows of '#' (opaque) and '.' (clear).
  static std::string picture(const FXIcon* icon) {
    std::string rows;
    const uint8_t* pixels = icon->getData();
    for (int32_t y = 0; y < icon->getHeight(); ++y) {
      for (int32_t x = 0; x < icon->getWidth(); ++x)
        rows += pixels[(y * icon->getWidth() + x) * 4 + 3] ? '#' : '.';
      rows += '\n';
    }
    return rows;
  }
  FXMDIMenu* menu = nullptr;
};

struct EntryCase {
  const char16_t* text;
  uint32_t selector;
};

TEST_F(MDIMenuTest, EntriesComeInOrderWithTheirIconsAndCommands) {
  const EntryCase cases[] = {
      {u"Next", FXWindow::IdMdiNext},
      {u"Previous", FXWindow::IdMdiPrev},
      {u"Restore", FXWindow::IdMdiRestore},
      {u"Minimize", FXWindow::IdMdiMinimize},
      {u"Maximize", FXWindow::IdMdiMaximize},
      {nullptr, 0},
      {u"Close", FXWindow::IdMdiClose},
  };
  FXIcon* const icons[] = {nullptr, nullptr, menu->getRestoreIcon(), menu->getMinimizeIcon(),
                           menu->getMaximizeIcon(), nullptr, menu->getCloseIcon()};
  ASSERT_EQ(menu->numChildren(), 7);
  for (int32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    if (cases[i].text == nullptr) {
      EXPECT_TRUE(menu->childAtIndex(i)->isMemberOf(&FXMenuSeparator::classSlot));
      continue;
    }
    ASSERT_TRUE(menu->childAtIndex(i)->isMemberOf(&FXMenuCommand::classSlot));
    EXPECT_EQ(entry(i)->getText().compareUtf16(cases[i].text), 0);
    EXPECT_EQ(entry(i)->getSelector(), cases[i].selector);
    EXPECT_EQ(entry(i)->getTarget(), client);
    EXPECT_EQ(entry(i)->getIcon(), icons[i]);
    // The window menu of every frame shares one table: no entry brings a key of its own.
    EXPECT_EQ(entry(i)->getAccelKey(), 0u);
  }
}

TEST_F(MDIMenuTest, IconsHoldTheirGlyphsOnClear15By14Pictures) {
  const std::string close =
      "...............\n...............\n...##.....##...\n...###...###...\n"
      "....###.###....\n.....#####.....\n......###......\n.....#####.....\n"
      "....###.###....\n...###...###...\n...##.....##...\n...............\n"
      "...............\n...............\n";
  const std::string maximize =
      "...............\n...............\n...#########...\n...#########...\n"
      "...#.......#...\n...#.......#...\n...#.......#...\n...#.......#...\n"
      "...#.......#...\n...#.......#...\n...#########...\n...............\n"
      "...............\n...............\n";
  const std::string minimize =
      "...............\n...............\n...............\n...............\n"
      "...............\n...............\n...............\n...............\n"
      "...............\n...#########...\n...#########...\n...............\n"
      "...............\n...............\n";
  const std::string restore =
      "...............\n...............\n.....#######...\n.....#######...\n"
      ".....#.....#...\n...#######.#...\n...#######.#...\n...#.....###...\n"
      "...#.....#.....\n...#.....#.....\n...#######.....\n...............\n"
      "...............\n...............\n";
  EXPECT_EQ(picture(menu->getCloseIcon()), close);
  EXPECT_EQ(picture(menu->getMaximizeIcon()), maximize);
  EXPECT_EQ(picture(menu->getMinimizeIcon()), minimize);
  EXPECT_EQ(picture(menu->getRestoreIcon()), restore);
}

TEST_F(MDIMenuTest, CloseEntryIsDisabledWhileTheActiveFrameHasNoCloseButton) {
  FXMDIChild* closable = frame(u"closable", 0, 0, 200, 150);
  FXMDIChild* fixed = frame(u"fixed", 0, 0, 200, 150);
  fixed->setDecorations(DecorMask & ~MdiCloseButton);
  FXMenuCommand* closeEntry = entry(6);
  auto enabledAfterUpdate = [&] {
    closeEntry->handle(closeEntry, fxsel(MsgUpdate, 0), nullptr);
    return (closeEntry->getFlags() & FXWindow::FlagEnabled) != 0;
  };
  EXPECT_FALSE(enabledAfterUpdate());
  client->setActiveChild(closable);
  EXPECT_TRUE(enabledAfterUpdate());
  client->setActiveChild(fixed);
  EXPECT_FALSE(enabledAfterUpdate());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
