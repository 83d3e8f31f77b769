#include "toolkit/layout/frame.h"

#include <gtest/gtest.h>

#include "toolkit/tests/layout/layout_fixture.h"

namespace {

class FrameTest : public wintest::WindowTest {};

TEST_F(FrameTest, BorderWidthAndDefaultSizesFollowTheStyle) {
  struct Case {
    uint32_t style;
    int32_t border;
  };
  const Case cases[] = {{FrameNone, 0},        {FrameInset, 1},        {FrameOutset, 1},
                        {FrameOutline, 1},     {FrameEtched, 2},       {FrameDoubleInset, 2},
                        {FrameDoubleOutset, 2}, {FrameEmbossed, 2}};
  auto* top = topLevel(0, 0, 200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto* frame = new FXFrame(top, c.style, 0, 0, 0, 0, 1, 2, 3, 4);
    EXPECT_EQ(frame->getBorderWidth(), c.border);
    EXPECT_EQ(frame->getDefaultWidth(), 1 + 2 + 2 * c.border);
    EXPECT_EQ(frame->getDefaultHeight(999), 3 + 4 + 2 * c.border);
    EXPECT_TRUE(frame->isShown());
  }
}

}  // namespace
