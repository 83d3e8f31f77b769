// The title in the bar: cut to fit with "...", the first unit alone when not even "..." fits,
// and the setters that change it.

#include <gtest/gtest.h>

#include "toolkit/draw/font.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MdiTitle : public mditest::MdiTest {};

TEST_F(MdiTitle, ALongTitleEndsInAnEllipsisAfterTheUnitsThatFit) {
  FXMDIChild* child = frame(u"Backup of disk one", 10, 10, 300, 150);
  showAll();
  const FXFont* font = child->getFont();
  const int32_t dots = font->getTextWidth(u"...", 3);
  const int32_t full = font->getTextWidth(child->getTitle());
  struct Case {
    int32_t room;
    int32_t units;
    bool ellipsis;
  };
  const Case cases[] = {
      {full, 18, false},
      {full + 40, 18, false},
      // "Backup" and "..." exactly; one pixel less keeps "Backu".
      {font->getTextWidth(u"Backup", 6) + dots, 6, true},
      {font->getTextWidth(u"Backup", 6) + dots - 1, 5, true},
      // Narrower than "...": the first unit alone.
      {dots - 1, 1, false},
      {0, 1, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.room);
    bool ellipsis = true;
    EXPECT_EQ(child->titleUnitsShown(test.room, ellipsis), test.units);
    EXPECT_EQ(ellipsis, test.ellipsis);
  }
}

TEST_F(MdiTitle, TheTitleCommandAndSetterRepaintOnlyOnAChange) {
  FXMDIChild* child = frame(u"Old", 10, 10, 200, 150);
  showAll();
  const uint64_t before = screenChecksum();
  FXUnicodeString text = FXUnicodeString::fromUtf16(u"A new and different title");
  EXPECT_EQ(command(child, FXWindow::IdSetStringValue, &text), 1);
  EXPECT_EQ(child->getTitle(), text);
  walk();
  EXPECT_NE(screenChecksum(), before);
  const uint64_t after = screenChecksum();
  child->setTitle(text);
  walk();
  EXPECT_EQ(screenChecksum(), after);
}

class MdiTitleDeathTest : public mditest::MdiTest {};

TEST_F(MdiTitleDeathTest, ANullTitleOrFontIsMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXMDIChild* child = frame(u"Misuse", 10, 10, 200, 150);
  EXPECT_DEATH(command(child, FXWindow::IdSetStringValue, nullptr),
               "FXMDIChild::onCmdSetStringValue: NULL pointer\\.");
  EXPECT_DEATH(child->setFont(nullptr), "FXMDIChild::setFont: NULL font specified\\.");
}

TEST_F(MdiTitle, ColourSettersKeepTheirOwnCells) {
  FXMDIChild* child = frame(u"Colours", 10, 10, 200, 150);
  child->setTitleBackColor(0xff123456);
  child->setTitleBackColor(0xff654321);
  EXPECT_EQ(child->getTitleBackColor(), 0xff654321u);
  child->setBaseColor(0xff010203);
  EXPECT_EQ(child->getBaseColor(), 0xff010203u);
  EXPECT_EQ(child->getShadowColor(), application().getColor(3).getColor());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
