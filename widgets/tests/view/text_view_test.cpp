// The text view: natural sizes, the lazy layout when the vertical bar comes and goes, link clicks
// and anchor jumps, scrolling keys, its background and a golden of a link under the pointer.

#include "widgets/richtext/text_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/cursor.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/app/event.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using richtest::u16;

constexpr uint32_t kViewId = 7;

// Keeps the link texts of the commands it gets (the view's buffer goes with the click) and
// answers them with `answer`; other messages are recorded by type.
class LinkTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    types.push_back(fxseltype(selector));
    if (fxseltype(selector) != MsgCommand) return 0;
    links.emplace_back(static_cast<const char16_t*>(data));
    return answer;
  }
  std::vector<uint32_t> types;
  std::vector<std::u16string> links;
  int32_t answer = 0;
};

// Counts the text's layouts.
class CountingView : public FXVTextView {
 public:
  using FXVTextView::FXVTextView;
  void relayoutText() override {
    ++layouts;
    FXVTextView::relayoutText();
  }
  int layouts = 0;
};

// `count` numbered lines of one word each.
std::u16string lines(int first, int count) {
  std::u16string result;
  for (int i = first; i < first + count; ++i) {
    const std::string line = "line" + std::to_string(i) + "\n";
    result.append(line.begin(), line.end());
  }
  return result;
}

class TextViewTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    makeTop();
  }
  CountingView* view(uint32_t options = 0, int32_t width = 200, int32_t height = 100) {
    return new CountingView(top, &target, kViewId, options, 0, 0, width, height);
  }
  // A link at the top and the anchor "far" well below the first screen.
  static std::u16string linkAndAnchor(const std::u16string& url) {
    return u"<link url=" + url + u">go</link>\n" + lines(0, 30) +
           u"<anchor id=far>target</anchor>\n" + lines(30, 10);
  }
  // The first line's link, in the view's own coordinates.
  static constexpr int32_t kLinkX = 4 + 3;
  static constexpr int32_t kLinkY = 4 + 5;

  LinkTarget target;
};

TEST_F(TextViewTest, AnEmptyTextHasNoHeightAndTheMarginsForWidth) {
  CountingView* empty = view();
  EXPECT_EQ(empty->getDefaultHeight(200), 0);
  EXPECT_EQ(empty->getDefaultWidth(), 8);
  empty->setText(u16(u"x"));
  EXPECT_EQ(empty->getDefaultHeight(200), richtest::kHeight + 8);
  EXPECT_EQ(empty->getDefaultWidth(), richtest::kAdvance + 8);
}

TEST_F(TextViewTest, LinkClicksGoToTheTargetAndElseToTheAnchor) {
  struct Case {
    const char* what;
    std::u16string url;
    int32_t answer;
    bool scrolls;
  };
  const Case cases[] = {
      {"the target handles it", u"far", 1, false},
      {"refused: jumps to the anchor", u"far", 0, true},
      {"refused, no such anchor", u"nowhere", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeTop();
    CountingView* v = view();
    v->setText(u16(linkAndAnchor(c.url)));
    showTop();
    target = LinkTarget();
    target.answer = c.answer;
    pressAt(v, kLinkX, kLinkY);
    releaseAt(v, kLinkX, kLinkY);
    EXPECT_EQ(target.links, std::vector<std::u16string>{c.url});
    if (!c.scrolls) {
      EXPECT_EQ(v->getYPosition(), 0);
    } else {
      const FXVTextLayout::anchor* anchor = v->getLayout()->findAnchor(u16(u"far"));
      ASSERT_NE(anchor, nullptr);
      int32_t x = 0;
      int32_t y = 0;
      v->getLayout()->positionOf(anchor->start, 0, x, y);
      const int32_t shownAt = y + v->getYPosition();
      EXPECT_LT(v->getYPosition(), 0);
      EXPECT_GE(shownAt, 0);
      EXPECT_LE(shownAt + richtest::kHeight, v->getViewportHeight());
    }
    top->destroy();
    delete top;
  }
}

TEST_F(TextViewTest, ADisabledViewIgnoresClicksAndKeys) {
  CountingView* v = view();
  v->setText(u16(linkAndAnchor(u"far")));
  showTop();
  v->disable();
  pressAt(v, kLinkX, kLinkY);
  releaseAt(v, kLinkX, kLinkY);
  EXPECT_TRUE(target.links.empty());
  EXPECT_EQ(v->getYPosition(), 0);
  FXEvent down;
  down.code = viewtest::kDown;
  EXPECT_EQ(v->handle(v, fxsel(MsgKeyPress, 0), &down), 0);
  EXPECT_EQ(v->getYPosition(), 0);
}

TEST_F(TextViewTest, TheVerticalBarNarrowsTheTextWithAtMostTwoLayouts) {
  CountingView* v = view();
  showTop();
  const std::u16string words = u"word word word word word word word word word word word word\n";
  struct Step {
    const char* what;
    std::u16string markup;
    bool bar;
  };
  const Step steps[] = {
      {"long text brings the bar", lines(0, 3) + words + words + lines(3, 4), true},
      {"short text takes it away", words, false},
      {"long again", lines(0, 12), true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    v->setText(u16(step.markup));
    v->layouts = 0;
    v->layout();
    EXPECT_EQ(v->verticalScrollbar()->isShown(), step.bar);
    EXPECT_LE(v->layouts, 2);
    const int32_t bar = step.bar ? v->verticalScrollbar()->getWidth() : 0;
    EXPECT_EQ(v->getLayoutWidth(), 200 - 8 - bar);
    v->layouts = 0;
    v->layout();
    EXPECT_EQ(v->layouts, 0) << "an unchanged view keeps its layout";
  }
}

TEST_F(TextViewTest, UpAndDownScrollOneLineOfTheNormalFont) {
  CountingView* v = view();
  v->setText(u16(lines(0, 40)));
  showTop();
  v->setFocus();
  ASSERT_TRUE(v->verticalScrollbar()->isShown());
  EXPECT_EQ(v->verticalScrollbar()->getLine(), richtest::kHeight);
  keyPress(viewtest::kDown);
  keyRelease(viewtest::kDown);
  keyPress(viewtest::kDown);
  EXPECT_EQ(v->getYPosition(), -2 * richtest::kHeight);
  keyPress(viewtest::kUp);
  EXPECT_EQ(v->getYPosition(), -richtest::kHeight);

  // Without the bar the key is left to others.
  v->setText(u16(u"short"));
  v->layout();
  ASSERT_FALSE(v->verticalScrollbar()->isShown());
  FXEvent up;
  up.code = viewtest::kUp;
  EXPECT_EQ(v->handle(v, fxsel(MsgKeyPress, 0), &up), 0);
  EXPECT_EQ(v->handle(v, fxsel(MsgKeyRelease, 0), &up), 0);
}

TEST_F(TextViewTest, TheTextIsDrawnOnTheBaseColourWithItsOption) {
  ASSERT_NE(application().getColor(0).getColor(), application().getColor(5).getColor());
  CountingView* back = view(0, 100, 40);
  CountingView* base = new CountingView(top, &target, kViewId, TextViewBaseColor, 0, 50, 100, 40);
  back->setText(u16(u"x"));
  base->setText(u16(u"x"));
  showTop();
  EXPECT_EQ(screenColour(10 + 50, 10 + 20), application().getColor(5).getColor() & 0xffffffu);
  EXPECT_EQ(screenColour(10 + 50, 10 + 70), application().getColor(0).getColor() & 0xffffffu);
}

TEST_F(TextViewTest, ThePointerOverALinkIsTheHand) {
  CountingView* v = view(0, 160, 60);
  v->setText(u16(u"Read <link url=far>the manual</link> first.\n<anchor id=far>Here.</anchor>"));
  showTop();
  // The pointer is drawn from here on, as once the mouse has started.
  GrPointerShowsFromNowOn();
  moveTo(v, 4 + 6 * 7, 4 + 6);
  EXPECT_EQ(v->getDefaultCursor(), application().getCursor(1));
  EXPECT_EQ(GrCurrentCursor(), application().getCursor(1)->getShape());
  GrMoveCurrentCursor(10 + 4 + 6 * 7, 10 + 4 + 6);
  EXPECT_TRUE(windowMatches(v, "text_view_link_hand"));
  moveTo(v, 4 + 1, 4 + 6);
  EXPECT_EQ(v->getDefaultCursor(), application().getCursor(0));
  GrPointerHiddenFromNowOn();
}

TEST_F(TextViewTest, TheLayoutsHotKeyLivesInTheShellsTableWhileCreated) {
  constexpr uint32_t kAltG = 0x80000 | 'g';
  CountingView* v = view();
  v->getLayout()->setHotKey(int32_t(kAltG));
  showTop();
  EXPECT_TRUE(accelerators.hasKey(kAltG));
  EXPECT_TRUE(v->getLayout()->getHotKey() != 0);
  v->destroy();
  EXPECT_FALSE(accelerators.hasKey(kAltG));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
