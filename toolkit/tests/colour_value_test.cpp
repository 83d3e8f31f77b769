#include "toolkit/draw/colour_value.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t kOwned = FXColorValue::OwnedCell;

// Every pairing of a source and a destination that own a cell or not: the destination takes the
// colour and the flags, owns a cell exactly when the source does, and shares nothing with it.
// The sanitizer's leak check sees a cell that assign or the destructor forgets to free.
TEST(ColourValueTest, AssignCopiesColourAndFlagsAndNeverSharesACell) {
  struct Case {
    uint32_t sourceFlags;
    uint32_t destinationFlags;
  };
  const Case cases[] = {
      {0x21, 0x1},
      {0x21 | kOwned, 0x1},
      {0x21, 0x1 | kOwned},
      {0x21 | kOwned, 0x1 | kOwned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.sourceFlags << " into " << c.destinationFlags);
    FXColorValue source(0xFF102030, c.sourceFlags);
    FXColorValue destination(0xFF000000, c.destinationFlags);
    destination.assign(source);
    EXPECT_EQ(destination.getColor(), 0xFF102030u);
    EXPECT_EQ(destination.getFlags(), c.sourceFlags);
    EXPECT_EQ(destination.ownsCell(), (c.sourceFlags & kOwned) != 0);
    destination.setColor(0xFFFFFFFF);
    EXPECT_EQ(source.getColor(), 0xFF102030u);
    FXColorValue copy(destination);
    EXPECT_EQ(copy.getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(copy.getFlags(), c.sourceFlags);
  }
}

TEST(ColourValueTest, AValueWithoutACellHoldsTheColourItself) {
  FXColorValue plain(0xFFC0C0C0, 0x21);
  EXPECT_FALSE(plain.ownsCell());
  EXPECT_EQ(plain.getColor(), 0xFFC0C0C0u);
  plain.setColor(0xFF800000);
  EXPECT_EQ(plain.getColor(), 0xFF800000u);
  EXPECT_FALSE(plain.ownsCell());
  FXColorValue& self = plain;
  plain.assign(self);
  EXPECT_EQ(plain.getColor(), 0xFF800000u);
}

TEST(ColourValueTest, ReleaseFreesTheCellAndKeepsTheColour) {
  FXColorValue value(0xFF00FF00, 0x20 | kOwned);
  ASSERT_TRUE(value.ownsCell());
  value.release();
  EXPECT_FALSE(value.ownsCell());
  EXPECT_EQ(value.getFlags(), 0x20u);
  EXPECT_EQ(value.getColor(), 0xFF00FF00u);
  // The flag follows the cell: setting flags neither makes nor drops one.
  value.setFlags(0x1 | kOwned);
  EXPECT_FALSE(value.ownsCell());
  EXPECT_EQ(value.getFlags(), 0x1u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
