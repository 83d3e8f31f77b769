// Scrolling a window's pixels: after the move and the exposes it leaves, the screen must hold
// exactly what a repaint of everything gives, whatever covers the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/screen.h"
#include "graphics/screen_context.h"
#include "graphics/tests/test_screen.h"
#include "graphics/window.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The scrolled window: a viewport of content that moves with the position, and a fixed margin
// right of and below it (where a scroll area keeps its bars).
struct Scene {
  GrWindow* content = nullptr;
  GrRect viewport{};
  int positionX = 0;
  int positionY = 0;
  int64_t exposedPixels = 0;
};

Scene scene;

uint32_t contentColour(int x, int y) {
  return uint32_t((x * 37) & 0xFF) | uint32_t((y * 53) & 0xFF) << 8 |
         uint32_t(((x ^ y) * 11) & 0xFF) << 16;
}

// Every other window in a colour of its own by its address, the root in stripes.
uint32_t plainColour(GrWindow* window, int x) {
  if (window == GrRootWindow()) return (x & 2) ? 0x30A030 : 0x0000C0;
  return 0x404040 + uint32_t((reinterpret_cast<uintptr_t>(window) >> 4) & 0x3F3F3F);
}

void paintPixel(GrContext& context, GrWindow* window, int x, int y) {
  const GrRect& v = scene.viewport;
  const bool inView = window == scene.content && x >= v.x1 && x < v.x2 && y >= v.y1 && y < v.y2;
  context.setForeground(inView ? contentColour(x - scene.positionX, y - scene.positionY)
                               : plainColour(window, x));
  context.drawPoint(x, y);
}

void paintOnExpose(GrInputEvent* event) {
  if (event->code != GrEventExpose) return;
  GrWindow* window = event->window;
  scene.exposedPixels += int64_t(event->x2 - event->x1) * (event->y2 - event->y1);
  GrContext* context = window->getContext();
  for (int y = event->y1; y < event->y2; ++y) {
    for (int x = event->x1; x < event->x2; ++x) paintPixel(*context, window, x, y);
  }
  window->releaseContext(context);
}

std::vector<uint32_t> screenPixels(grtest::TestScreen& screen) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(screen.pixel(x, y));
  }
  return pixels;
}

enum class Cover { None, SiblingAbove, Child, ShadowAbove };

struct Case {
  const char* name;
  Cover cover;
  int dx;
  int dy;
};

class ScrollFixture : public ::testing::Test {
 protected:
  ScrollFixture() : screen(kWidth, kHeight) {
    GrSetEventCallback(paintOnExpose);
    GrOpenRootWindow();
    scene = Scene{};
  }
  ~ScrollFixture() override {
    for (GrWindow* window : {&over, &child, &content}) {
      if (window->parent()) window->destroy();
    }
    GrResetRootWindow();
  }

  void build(Cover cover) {
    GrWindow::create(&content, GrRootWindow(), 8, 6, 44, 34, nullptr);
    content.show();
    scene.content = &content;
    scene.viewport = GrRect{0, 0, 38, 30};
    if (cover == Cover::SiblingAbove || cover == Cover::ShadowAbove) {
      GrWindow::create(&over, GrRootWindow(), 30, 14, 20, 10, nullptr);
      over.show();
      if (cover == Cover::ShadowAbove) over.setShadow(true);
    } else if (cover == Cover::Child) {
      GrWindow::create(&child, &content, 12, 10, 10, 8, nullptr);
      child.show();
    }
    GrFlushExposes(nullptr, nullptr);
  }
  void step(int dx, int dy) {
    scene.positionX += dx;
    scene.positionY += dy;
    content.scrollRect(scene.viewport, dx, dy);
    GrFlushExposes(nullptr, nullptr);
  }
  std::vector<uint32_t> repaintedWhole() {
    GrFitRootWindow();
    GrFlushExposes(nullptr, nullptr);
    return screenPixels(screen);
  }

  grtest::TestScreen screen;
  GrWindow content;
  GrWindow over;
  GrWindow child;
};

class WindowScroll : public ScrollFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(WindowScroll, LeavesWhatAWholeRepaintGives) {
  const Case& c = GetParam();
  build(c.cover);
  for (int i = 0; i < 3; ++i) {
    step(c.dx, c.dy);
    const std::vector<uint32_t> scrolled = screenPixels(screen);
    EXPECT_EQ(scrolled, repaintedWhole()) << c.name << " step " << i;
  }
  EXPECT_TRUE(screen.frame.paddingUntouched());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, WindowScroll,
    ::testing::Values(Case{"up", Cover::None, 0, -3}, Case{"down", Cover::None, 0, 4},
                      Case{"left", Cover::None, -5, 0}, Case{"right", Cover::None, 2, 0},
                      Case{"diagonal", Cover::None, 3, -2},
                      Case{"under a sibling, up", Cover::SiblingAbove, 0, -3},
                      Case{"under a sibling, right", Cover::SiblingAbove, 4, 1},
                      Case{"with a child, down", Cover::Child, 0, 3},
                      Case{"with a child, left", Cover::Child, -3, -1},
                      Case{"under a shadow, up", Cover::ShadowAbove, 0, -2},
                      Case{"under a shadow, left", Cover::ShadowAbove, -2, 0},
                      Case{"farther than the view", Cover::None, 0, -40}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// A line's scroll of an open window repaints the line that came in, nothing more.
TEST_F(ScrollFixture, ExposesOnlyTheStripThatCameIn) {
  build(Cover::None);
  scene.exposedPixels = 0;
  step(0, -3);
  EXPECT_EQ(scene.exposedPixels, 38 * 3);
  scene.exposedPixels = 0;
  step(-2, 0);
  EXPECT_EQ(scene.exposedPixels, 2 * 30);
}

// Damage still waiting for its expose is not copied as if it were up to date.
TEST_F(ScrollFixture, PendingDamageIsRepaintedWhereItLands) {
  build(Cover::None);
  content.damageRect(GrRect{4, 10, 20, 14});
  step(0, -5);
  EXPECT_EQ(screenPixels(screen), repaintedWhole());
}

// A screen that cannot be read back (the planar one) refuses the copy: the whole view repaints.
class UnreadableScreen : public GrScreenContext32 {
 public:
  using GrScreenContext32::GrScreenContext32;
  bool copyArea(const GrRect&, int32_t, int32_t) override { return false; }
};

TEST_F(ScrollFixture, AScreenThatCannotCopyRepaintsTheWholeView) {
  build(Cover::None);
  grScreen.screenContextFactory = GrNewScreenContext<UnreadableScreen>;
  scene.exposedPixels = 0;
  step(0, -3);
  EXPECT_EQ(scene.exposedPixels, 38 * 30);
  EXPECT_EQ(screenPixels(screen), repaintedWhole());
}

// A window moved keeping its pixels inside a parent, with a child of its own and a sibling
// stacked below it: after each move the screen shows every window where it now lies and the hit
// test finds them there, as if the whole tree had been worked out again.
class MovedWindow : public ScrollFixture {
 protected:
  // Parent 50 x 36; the sibling below 30 x 36 at (20, 0) in it; the moved window 24 x 60 at its
  // top left corner, with a child 10 x 8 at (6, 20) in it (screen coordinates below).
  void build() {
    GrWindow::create(&parent, GrRootWindow(), 4, 4, 50, 36, nullptr);
    GrWindow::create(&over, &parent, 24, 4, 30, 36, nullptr);
    GrWindow::create(&content, &parent, 4, 4, 24, 60, nullptr);
    GrWindow::create(&child, &content, 10, 24, 10, 8, nullptr);
    for (GrWindow* window : {&parent, &over, &content, &child}) window->show();
    GrFlushExposes(nullptr, nullptr);
  }
  // The window a point shows, from the geometry alone.
  GrWindow* expectedAt(int x, int y) const {
    const auto in = [x, y](const GrRect& r) {
      return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
    };
    if (!in(parent.rect())) return GrRootWindow();
    if (overOnTop && in(over.rect())) return const_cast<GrWindow*>(&over);
    if (in(child.rect())) return const_cast<GrWindow*>(&child);
    if (in(content.rect())) return const_cast<GrWindow*>(&content);
    if (in(over.rect())) return const_cast<GrWindow*>(&over);
    return const_cast<GrWindow*>(&parent);
  }
  // A colour as the test screen's pixel reads it back: red and blue change places.
  static uint32_t asRead(uint32_t colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  }
  void expectEveryPixelRight(const char* step) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        GrWindow* expected = expectedAt(x, y);
        ASSERT_EQ(GrWindowAt(x, y, true), expected) << step << " at " << x << ", " << y;
        ASSERT_EQ(screen.pixel(x, y), asRead(plainColour(expected, x)))
            << step << " at " << x << ", " << y;
      }
    }
  }
  ~MovedWindow() override {
    for (GrWindow* window : {&child, &content, &over}) {
      if (window->parent()) window->destroy();
    }
    parent.destroy();
  }

  GrWindow parent;
  bool overOnTop = false;
};

TEST_F(MovedWindow, EveryWindowShowsAndIsFoundWhereItNowLies) {
  build();
  expectEveryPixelRight("built");
  const struct {
    const char* what;
    int dx, dy;
  } steps[] = {{"a line up", 0, -6},    {"a line down", 0, 4}, {"onto the sibling", 14, 0},
               {"back off it", -14, 0}, {"a page up", 0, -40}, {"a page down", 0, 40}};
  for (const auto& s : steps) {
    content.moveKeepingPixels(content.rect().x1 + s.dx, content.rect().y1 + s.dy);
    GrFlushExposes(nullptr, nullptr);
    expectEveryPixelRight(s.what);
  }
  EXPECT_TRUE(screen.frame.paddingUntouched());
}

// Scroll content: taller than its parent and as wide as the view beside a bar stacked above it
// that overlaps it. Moves that keep the part of it inside the parent keep what it shows; the
// others (sideways, or far enough that its end shows) change it.
TEST_F(MovedWindow, ContentCoveringItsParentShowsRightWhetherItsPartStaysOrNot) {
  GrWindow::create(&parent, GrRootWindow(), 4, 4, 50, 36, nullptr);
  GrWindow::create(&content, &parent, 4, 4, 40, 120, nullptr);
  GrWindow::create(&child, &content, 10, 24, 10, 8, nullptr);
  GrWindow::create(&over, &parent, 36, 4, 18, 36, nullptr);
  overOnTop = true;
  for (GrWindow* window : {&parent, &over, &content, &child}) window->show();
  GrFlushExposes(nullptr, nullptr);
  expectEveryPixelRight("built");
  const struct {
    const char* what;
    int dx, dy;
  } steps[] = {{"a line up", 0, -6},      {"a line down", 0, 4},   {"a page up", 0, -36},
               {"a page down", 0, 36},    {"sideways", 3, 0},      {"back", -3, 0},
               {"its end in view", 0, -100}, {"its top again", 0, 100}};
  for (const auto& s : steps) {
    content.moveKeepingPixels(content.rect().x1 + s.dx, content.rect().y1 + s.dy);
    GrFlushExposes(nullptr, nullptr);
    expectEveryPixelRight(s.what);
  }
  EXPECT_TRUE(screen.frame.paddingUntouched());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
