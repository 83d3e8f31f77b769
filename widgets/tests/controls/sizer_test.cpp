// The percentage sizer: the two shares' texts and their arguments, formatting only when the
// share changes, and texts clipped to their parts.

#include "widgets/controls/sizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/message_catalogue.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

// A sizer that keeps the arguments of every text it formats.
class CountingSizer : public FXVSizer {
 public:
  using FXVSizer::FXVSizer;
  std::vector<std::pair<int32_t, int32_t>> formatted;

 protected:
  FXUnicodeString formatShare(const FXUnicodeString& pattern, int32_t share,
                              int32_t amount) override {
    formatted.emplace_back(share, amount);
    return FXVSizer::formatShare(pattern, share, amount);
  }
};

std::u16string text(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

// The fill colour as the screen shows it.
constexpr uint32_t kFill = 0xff0000;

class SizerTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ViewTest::SetUp();
    makeTop(400, 100);
    sizer = new CountingSizer(top, nullptr, 0, 0, 10, 10, 300, 30, 10, 10, 2, 2);
    sizer->setRange(0, 1000);
  }

  CountingSizer* sizer = nullptr;
};

TEST_F(SizerTest, ShowsBothSharesWithTheirAmounts) {
  sizer->setValue(250);
  EXPECT_EQ(text(sizer->getLeftText()), u"25%");
  EXPECT_EQ(text(sizer->getRightText()), u"75%");
  const std::vector<std::pair<int32_t, int32_t>> expected = {{25, 250}, {75, 750}};
  EXPECT_EQ(sizer->formatted, expected);
}

TEST_F(SizerTest, MovingWithinOnePercentDoesNotReformat) {
  sizer->setValue(250);
  showTop();
  sizer->formatted.clear();
  sizer->setValue(259);
  walk();
  EXPECT_TRUE(sizer->formatted.empty());
  sizer->setValue(260);
  EXPECT_EQ(sizer->formatted.size(), 2u);
  EXPECT_EQ(text(sizer->getLeftText()), u"26%");
}

TEST_F(SizerTest, AnEmptyRangeGivesShareZero) {
  sizer->setRange(500, 500);
  sizer->setValue(500);
  EXPECT_EQ(text(sizer->getLeftText()), u"0%");
  EXPECT_EQ(text(sizer->getRightText()), u"100%");
}

TEST_F(SizerTest, AWideTextIsClippedAtItsPart) {
  sizer->setRightFormat(FXUnicodeString::fromUtf16(u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
  sizer->setValue(900);
  showTop();
  const auto shown = [&](int32_t x, int32_t y) {
    return screenColour(top->getX() + 10 + x, top->getY() + 10 + y);
  };
  // The text shows in its part...
  bool drawn = false;
  for (int32_t x = sizer->getHeadPosition() + sizer->getHeadSize(); x < sizer->getWidth() - 12; ++x)
    for (int32_t y = 4; y < sizer->getHeight() - 4; ++y) drawn = drawn || shown(x, y) == kFill;
  EXPECT_TRUE(drawn);
  // ...and right of the slot's inner edge: the slot's border and the padding, never the fill colour.
  for (int32_t x = sizer->getWidth() - 12; x < sizer->getWidth(); ++x)
    for (int32_t y = 4; y < sizer->getHeight() - 4; ++y)
      EXPECT_NE(shown(x, y), kFill) << x << "," << y;
}

}  // namespace VELMORA_TEST_FILE
