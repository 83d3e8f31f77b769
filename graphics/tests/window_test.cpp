// The window tree: stacking, damage, exposes and shadows over a memory frame buffer, with the
// event callback recorded.

#include "graphics/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "graphics/colour_policies.h"
#include "graphics/image_context.h"
#include "graphics/testing/png_golden.h"
#include "graphics/tests/test_screen.h"

namespace VELMORA_TEST_FILE {

namespace {

struct Seen {
  int code;
  GrWindow* window;
  GrRect rect;
};

std::vector<Seen> seen;

void record(GrInputEvent* event) {
  seen.push_back({event->code, event->window, {event->x1, event->y1, event->x2, event->y2}});
}

class WindowTree : public ::testing::Test {
 protected:
  WindowTree() : screen(64, 48) {
    GrSetEventCallback(record);
    GrOpenRootWindow();
    drain();
    seen.clear();
  }
  ~WindowTree() override { GrResetRootWindow(); }

  // Every pending expose, in the order the wait would deliver them.
  std::vector<Seen> drain() {
    std::vector<Seen> exposes;
    GrInputEvent event;
    while (GrTakeExpose(&event))
      exposes.push_back({event.code, event.window, {event.x1, event.y1, event.x2, event.y2}});
    return exposes;
  }
  void makeShown(GrWindow& window, int x, int y, int width, int height,
                 GrWindow* parent = GrRootWindow()) {
    GrWindow::create(&window, parent, x, y, width, height, nullptr);
    window.show();
  }
  // A shown window with a shown child (x, y, width, height on the screen), all painted.
  void makeParentAndChild(GrWindow& parent, const int (&outer)[4], GrWindow& child,
                          const int (&inner)[4]) {
    makeShown(parent, outer[0], outer[1], outer[2], outer[3]);
    makeShown(child, inner[0], inner[1], inner[2], inner[3], &parent);
    drain();
  }
  // Two shown siblings, `upper` over the bottom-right corner of `lower`, all painted.
  void makeOverlappingSiblings(GrWindow& lower, GrWindow& upper) {
    makeShown(lower, 0, 0, 30, 30);
    makeShown(upper, 20, 20, 30, 20);
    drain();
  }
  // A screen rectangle in the window's coordinates.
  static GrRect offsetFrom(const GrRect& rect, const GrWindow& window) {
    const GrRect& at = window.rect();
    return GrRect{rect.x1 - at.x1, rect.y1 - at.y1, rect.x2 - at.x1, rect.y2 - at.y1};
  }
  bool allValid() {
    GrRegion whole;
    whole.setRect(0, 0, 64, 48);
    return GrValidRegion() == whole;
  }

  grtest::TestScreen screen;
};

TEST_F(WindowTree, ReportsItsLifeThroughTheCallback) {
  GrWindow flat;
  GrWindow::create(&flat, GrRootWindow(), 10, 12, 20, -4, nullptr);
  flat.destroy();
  GrWindow window;
  GrWindow::create(&window, GrRootWindow(), 10, 12, 20, 6, nullptr);
  window.show();
  window.show();
  window.move(15, 12);
  window.move(15, 12);
  window.hide();
  window.destroy();
  const std::vector<int> codes = {258, 260, 259, 258, 260, 261, 260, 262, 259};
  ASSERT_EQ(seen.size(), codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(seen[i].code, codes[i]) << i;
    EXPECT_EQ(seen[i].window, i < 3 ? &flat : &window) << i;
  }
  EXPECT_EQ(seen[0].rect, (GrRect{10, 12, 30, 12}));
  EXPECT_EQ(seen[6].rect, (GrRect{15, 12, 35, 18}));
  EXPECT_EQ(GrRootWindow()->firstChild(), nullptr);
}

TEST_F(WindowTree, HidingTheUpperSiblingExposesWhatItUncovers) {
  GrWindow lower;
  GrWindow upper;
  makeOverlappingSiblings(lower, upper);
  EXPECT_EQ(GrWindowAt(25, 25, false), &upper);
  upper.hide();
  GrRegion expected;
  expected.setRect(0, 0, 64, 48);
  expected.subtractRect({20, 20, 50, 40});
  EXPECT_TRUE(GrValidRegion() == expected);
  const std::vector<Seen> exposes = drain();
  ASSERT_EQ(exposes.size(), 2u);
  EXPECT_EQ(exposes[0].window, &lower);
  EXPECT_EQ(exposes[0].rect, (GrRect{20, 20, 30, 30}));
  EXPECT_EQ(exposes[1].window, GrRootWindow());
  EXPECT_EQ(exposes[1].rect, (GrRect{20, 20, 50, 40}));
  EXPECT_TRUE(allValid());
}

TEST_F(WindowTree, RaisingAndLoweringDamageOnlyWhatChanges) {
  GrWindow lower;
  GrWindow upper;
  makeOverlappingSiblings(lower, upper);
  upper.raise();
  lower.lower();
  EXPECT_FALSE(GrTakeExpose(nullptr));
  EXPECT_EQ(GrRootWindow()->firstChild(), &upper);

  lower.raise();
  EXPECT_EQ(GrRootWindow()->firstChild(), &lower);
  std::vector<Seen> exposes = drain();
  ASSERT_EQ(exposes.size(), 1u);
  EXPECT_EQ(exposes[0].window, &lower);
  EXPECT_EQ(exposes[0].rect, (GrRect{20, 20, 30, 30}));

  lower.lower();
  exposes = drain();
  ASSERT_EQ(exposes.size(), 1u);
  EXPECT_EQ(exposes[0].window, &upper);
  EXPECT_EQ(exposes[0].rect, (GrRect{0, 0, 10, 10}));
}

TEST_F(WindowTree, ChildrenAreClippedByTheirParentAndExposedInWindowCoordinates) {
  GrWindow parent;
  GrWindow child;
  makeShown(parent, 10, 10, 20, 20);
  GrWindow::create(&child, &parent, 25, 25, 20, 20, nullptr);
  child.show();
  const std::vector<Seen> exposes = drain();
  ASSERT_EQ(exposes.size(), 2u);
  EXPECT_EQ(exposes[0].window, &parent);
  EXPECT_EQ(exposes[0].rect, (GrRect{0, 0, 20, 20}));
  EXPECT_EQ(exposes[1].window, &child);
  EXPECT_EQ(exposes[1].rect, (GrRect{0, 0, 5, 5}));
  EXPECT_EQ(GrWindowAt(27, 27, false), &child);
  EXPECT_EQ(GrWindowAt(35, 35, false), GrRootWindow());
  EXPECT_EQ(GrWindowAt(64, 0, false), nullptr);
}

TEST_F(WindowTree, DamageUnderAWhollyDamagedParentWaitsForAnExpose) {
  GrWindow parent;
  GrWindow child;
  makeParentAndChild(parent, {0, 0, 40, 40}, child, {5, 5, 10, 10});
  parent.damageTree(false);
  EXPECT_TRUE(parent.flags() & GrWindow::kWhollyDamaged);
  child.damageRect({0, 0, 4, 4});
  EXPECT_FALSE(child.flags() & GrWindow::kWhollyDamaged);
  drain();
  EXPECT_FALSE(parent.flags() & GrWindow::kWhollyDamaged);
  child.damageRect({0, 0, 4, 4});
  const std::vector<Seen> exposes = drain();
  ASSERT_EQ(exposes.size(), 1u);
  EXPECT_EQ(exposes[0].window, &child);
  EXPECT_EQ(exposes[0].rect, (GrRect{0, 0, 4, 4}));
}

// A redraw of a window with its children damages the tree in one walk; it must leave the valid
// region as damaging the window and then each child does: children partly outside the parent
// or hidden, a sibling above with its shadow over the parent, a tree partly painted already.
TEST_F(WindowTree, DamageWithChildrenLeavesWhatDamagingEachWindowLeaves) {
  GrWindow parent;
  GrWindow inside;
  GrWindow across;
  GrWindow hidden;
  GrWindow above;
  makeShown(parent, 4, 4, 40, 30);
  makeShown(inside, 6, 6, 10, 10, &parent);
  makeShown(across, 30, 20, 30, 20, &parent);
  GrWindow::create(&hidden, &parent, 20, 6, 8, 8, nullptr);
  makeShown(above, 24, 2, 12, 12);
  above.setShadow(true);
  const GrRect whole{0, 0, 64, 48};
  for (const bool partlyStale : {false, true}) {
    SCOPED_TRACE(partlyStale ? "part of the tree stale already" : "all painted");
    const auto start = [&] {
      drain();
      if (partlyStale) inside.damageRect({0, 0, 5, 5});
    };
    start();
    parent.damageRect(offsetFrom(whole, parent));
    for (GrWindow* child : {&inside, &across, &hidden})
      if (child->visible()) child->damageRect(offsetFrom(whole, *child));
    GrRegion oneByOne;
    oneByOne.assign(GrValidRegion());
    start();
    parent.damageWithChildren();
    EXPECT_TRUE(GrValidRegion() == oneByOne);
    EXPECT_TRUE(parent.flags() & GrWindow::kWhollyDamaged);
  }
  drain();
  EXPECT_TRUE(allValid());
}

// Whether a sibling above covers a window is remembered between repaints: every change to the
// stacking or geometry must make the next repaint look again.
TEST_F(WindowTree, RepaintsFollowSiblingsThatMoveHideOrRestackOverAWindow) {
  GrWindow lower;
  GrWindow upper;
  makeShown(lower, 0, 0, 20, 20);
  makeShown(upper, 30, 20, 10, 20);
  drain();
  // The bounds of what a full repaint of the lower window exposes.
  const auto exposedArea = [&] {
    drain();
    lower.damageRect({0, 0, 20, 20});
    const std::vector<Seen> exposes = drain();
    return exposes.size() == 1 && exposes[0].window == &lower ? exposes[0].rect : GrRect{};
  };
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 20, 20}));
  upper.move(10, 0);
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 10, 20}));
  upper.hide();
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 20, 20}));
  upper.show();
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 10, 20}));
  lower.raise();
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 20, 20}));
  upper.raise();
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 10, 20}));
  GrRegion narrow;
  narrow.setRect(0, 0, 5, 20);
  upper.setGeometry(narrow);
  EXPECT_EQ(exposedArea(), (GrRect{0, 0, 20, 20}));
}

// A child damaged as a whole is damaged again after its expose, under a parent never damaged.
TEST_F(WindowTree, AnExposeClearsTheWholeDamageOfAChild) {
  GrWindow parent;
  GrWindow child;
  makeParentAndChild(parent, {0, 0, 40, 40}, child, {5, 5, 10, 10});
  child.damageTree(false);
  EXPECT_TRUE(child.flags() & GrWindow::kWhollyDamaged);
  drain();
  EXPECT_FALSE(child.flags() & GrWindow::kWhollyDamaged);
  child.damageRect({0, 0, 4, 4});
  const std::vector<Seen> exposes = drain();
  ASSERT_EQ(exposes.size(), 1u);
  EXPECT_EQ(exposes[0].rect, (GrRect{0, 0, 4, 4}));
}

// The toolkit's immediate repaint: the window's own visible part of the region (not its
// child's, not what lies outside it) reaches the callback before the call returns, and only
// while the console is active; away, the damage waits for the console to come back.
TEST_F(WindowTree, RepaintNowExposesTheVisiblePartAtOnce) {
  GrWindow window;
  GrWindow child;
  makeParentAndChild(window, {10, 10, 20, 20}, child, {20, 10, 10, 20});
  GrRegion region;
  region.setRect(-5, 5, 15, 8);
  grScreen.consoleActive = false;
  seen.clear();
  window.repaintNow(region);
  EXPECT_TRUE(seen.empty());
  grScreen.consoleActive = true;
  window.repaintNow(region);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, GrEventExpose);
  EXPECT_EQ(seen[0].window, &window);
  EXPECT_EQ(seen[0].rect, (GrRect{0, 5, 10, 8}));
  EXPECT_TRUE(allValid());
}

TEST_F(WindowTree, TheConsoleComingBackExposesEverything) {
  GrWindow window;
  makeShown(window, 8, 8, 16, 16);
  drain();
  grScreen.consoleActive = false;
  GrRootWindow()->damageTree(true);
  EXPECT_FALSE(GrTakeExpose(nullptr));
  grScreen.consoleActive = true;
  GrRegion exposed;
  for (const Seen& expose : drain()) {
    const GrRect& r = expose.window->rect();
    exposed.uniteRect({expose.rect.x1 + r.x1, expose.rect.y1 + r.y1, expose.rect.x2 + r.x1,
                       expose.rect.y2 + r.y1});
  }
  GrRegion whole;
  whole.setRect(0, 0, 64, 48);
  EXPECT_TRUE(exposed == whole);
}

// The window at a point by a walk of every sibling, topmost first.
GrWindow* walkedWindowAt(int x, int y, bool withShadows) {
  GrWindow* window = GrRootWindow();
  for (GrWindow* child = window->firstChild(); child;) {
    const bool hit = child->visible() && (child->shape().contains(x, y) ||
                                          (withShadows && child->shadow() &&
                                           child->shadow()->contains(x, y)));
    if (hit) {
      window = child;
      child = child->firstChild();
    } else {
      child = child->nextSibling();
    }
  }
  return window;
}

void expectWalkedAnswerEverywhere(const char* stage) {
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      for (bool withShadows : {false, true})
        ASSERT_EQ(GrWindowAt(x, y, withShadows), walkedWindowAt(x, y, withShadows))
            << stage << " at " << x << ", " << y << (withShadows ? " with shadows" : "");
}

// Enough overlapping siblings for the lookup to go through its grid: it answers as the walk
// does, after hiding, moving, reshaping and restacking too.
TEST_F(WindowTree, ManySiblingsAnswerAsTheWalk) {
  std::array<GrWindow, 40> windows;
  for (size_t i = 0; i < windows.size(); ++i) {
    const int n = int(i);
    makeShown(windows[i], (n * 7) % 50 - 4, (n * 5) % 40 - 3, 6 + n % 9, 5 + n % 7);
  }
  windows[3].setShadow(true);
  windows[8].hide();
  GrWindow child;
  makeShown(child, 2, 2, 3, 3, &windows[20]);
  expectWalkedAnswerEverywhere("made");
  windows[20].move(30, 30);
  windows[5].hide();
  windows[8].show();
  windows[39].raise();
  GrRegion notched;
  notched.setRect(0, 0, 10, 10);
  notched.subtractRect({0, 0, 5, 5});
  windows[12].setGeometry(notched);
  expectWalkedAnswerEverywhere("changed");
  child.destroy();
  for (GrWindow& window : windows) window.destroy();
}

TEST_F(WindowTree, AShadowCountsOnlyWhenAsked) {
  GrWindow window;
  makeShown(window, 10, 10, 20, 20);
  window.setShadow(true);
  EXPECT_EQ(GrWindowAt(32, 20, true), &window);
  EXPECT_EQ(GrWindowAt(32, 20, false), GrRootWindow());
  EXPECT_EQ(GrWindowAt(12, 31, true), GrRootWindow());
  window.setShadow(false);
  EXPECT_EQ(GrWindowAt(32, 20, true), GrRootWindow());
}

TEST_F(WindowTree, ANewShapeMovesTheRectangleAndTheShadowAndReparentingDamagesNothing) {
  GrWindow window;
  makeShown(window, 10, 10, 20, 20);
  window.setShadow(true);
  drain();
  seen.clear();
  GrRegion shape;
  shape.setRect(0, 0, 10, 20);
  shape.uniteRect({0, 0, 20, 10});
  window.setGeometry(shape);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, GrEventGeometry);
  EXPECT_EQ(seen[0].rect, (GrRect{10, 10, 30, 30}));
  EXPECT_EQ(GrWindowAt(27, 22, true), &window) << "the shadow of the new shape";
  EXPECT_EQ(GrWindowAt(27, 22, false), GrRootWindow());
  GrContext* context = window.getContext();
  GrRect box;
  context->getClipBox(box);
  EXPECT_EQ(box, (GrRect{0, 0, 25, 25})) << "window coordinates, with the shadow";
  window.releaseContext(context);
  drain();
  seen.clear();
  GrRootWindow()->setGeometry(shape);
  GrWindow other;
  makeShown(other, 0, 0, 5, 5);
  drain();
  seen.clear();
  window.reparent(&other);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(GrTakeExpose(nullptr));
  EXPECT_EQ(other.firstChild(), &window);
  window.reparent(GrRootWindow());
}

// The toolkit's painting of the exposed rectangle: the root in vertical stripes, windows white.
void paintOnExpose(GrInputEvent* event) {
  if (event->code != GrEventExpose) return;
  GrWindow* window = event->window;
  GrContext* context = window->getContext();
  GrRegion exposed;
  exposed.setRect(event->x1, event->y1, event->x2, event->y2);
  context->setClipRegion(exposed);
  GrRegion area;
  if (window == GrRootWindow()) {
    for (int x = 0; x < 64; x += 4) {
      area.setRect(x, 0, x + 2, 48);
      context->setForeground(0x0000C0);
      context->fillRegion(area);
      area.setRect(x + 2, 0, x + 4, 48);
      context->setForeground(0x30A030);
      context->fillRegion(area);
    }
  } else {
    area.setRect(0, 0, 64, 48);
    context->setForeground(0xFFFFFF);
    context->fillRegion(area);
  }
  window->releaseContext(context);
}

// What black at alpha 40 gives over a colour, as the image contexts blend it.
uint32_t shaded(uint32_t colour) {
  GrImage image;
  image.init(1, 1, 0);
  std::unique_ptr<GrContextI> context = GrImageContext32::create(image);
  GrRegion pixel;
  pixel.setRect(0, 0, 1, 1);
  context->setForeground(colour);
  context->fillRegion(pixel);
  context->setForeground(0);
  context->fillRegionAlpha(pixel, 40);
  const uint32_t value = context->readPixel(0, 0);
  context.reset();
  image.release();
  return GrColors24::pack(value);
}

TEST_F(WindowTree, AShadowDarkensWhatLiesUnderIt) {
  GrSetEventCallback(paintOnExpose);
  GrRootWindow()->damageTree(true);
  GrWindow window;
  makeShown(window, 10, 8, 30, 20);
  window.setShadow(true);
  GrFlushExposes(nullptr, nullptr);
  EXPECT_FALSE(GrTakeExpose(nullptr));
  EXPECT_EQ(screen.pixel(20, 20), GrColors24::pack(0xFFFFFF));
  EXPECT_EQ(screen.pixel(42, 20), shaded(0x30A030)) << "right strip";
  EXPECT_EQ(screen.pixel(16, 30), shaded(0x0000C0)) << "bottom strip";
  EXPECT_EQ(screen.pixel(42, 10), GrColors24::pack(0x30A030)) << "above the strip";
  EXPECT_EQ(screen.pixel(12, 30), GrColors24::pack(0x0000C0)) << "left of the strip";
  grtest::OwnedImage picture(grtest::kScreen32, 64, 48);
  screen.frame.copyTo(picture);
  EXPECT_TRUE(grtest::MatchesGolden(picture.image, "window_shadow_32"));
}

// The invalid region is kept up to date between exposes, and each window's visible area is kept
// while the tree stands still. Both against a model worked out afresh pixel by pixel from the
// walk: damage takes the pixels where the window shows (shadows aside), an expose goes to the
// window under the first stale pixel and takes the stale pixels where it shows, shadow included.
class StaleModel {
 public:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void damage(GrWindow& window, const GrRect& rect) {
    if (wholeScreenStale() || countsWhollyDamaged(window)) return;
    const GrRect& at = window.rect();
    forEachPixel([&](int x, int y) {
      if (x >= rect.x1 + at.x1 && x < rect.x2 + at.x1 && y >= rect.y1 + at.y1 &&
          y < rect.y2 + at.y1 && walkedWindowAt(x, y, false) == &window)
        stale_[y][x] = true;
    });
  }
  // The window the next expose goes to, and its rectangle in window coordinates.
  bool takeExpose(GrWindow*& window, GrRect& rect) {
    int fx = -1;
    int fy = -1;
    forEachPixel([&](int x, int y) {
      if (fy < 0 && stale_[y][x]) fx = x, fy = y;
    });
    if (fy < 0) return false;
    window = walkedWindowAt(fx, fy, true);
    GrRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    forEachPixel([&](int x, int y) {
      if (!stale_[y][x] || walkedWindowAt(x, y, true) != window) return;
      stale_[y][x] = false;
      if (window != GrRootWindow() && !window->shape().contains(x, y)) return;
      box = GrRect{std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x + 1),
                   std::max(box.y2, y + 1)};
    });
    if (box.x1 > box.x2) box = GrRect{};
    const GrRect& at = window->rect();
    if (box.x1 < box.x2)
      box = GrRect{box.x1 - at.x1, box.y1 - at.y1, box.x2 - at.x1, box.y2 - at.y1};
    rect = box;
    return true;
  }
  GrRegion staleRegion() const {
    GrRegion region;
    region.init();
    forEachPixel([&](int x, int y) {
      if (stale_[y][x]) region.uniteRect({x, y, x + 1, y + 1});
    });
    return region;
  }
  void clear() { stale_ = {}; }

 private:
  template <class Visit>
  static void forEachPixel(Visit visit) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) visit(x, y);
  }
  bool wholeScreenStale() const {
    for (const auto& row : stale_)
      for (bool pixel : row)
        if (!pixel) return false;
    return true;
  }
  static bool countsWhollyDamaged(const GrWindow& window) {
    for (const GrWindow* node = &window; node; node = node->parent())
      if (node->flags() & GrWindow::kWhollyDamaged) return true;
    return false;
  }

  std::array<std::array<bool, kWidth>, kHeight> stale_{};
};

TEST_F(WindowTree, KeptRegionsAnswerAsWorkedOutAfreshOnRandomTrees) {
  GrRegion whole;
  whole.setRect(0, 0, 64, 48);
  for (const unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::array<GrWindow, 10> windows;
    for (size_t i = 0; i < windows.size(); ++i) {
      GrWindow* parent =
          i == 0 || pick(0, 2) == 0 ? GrRootWindow() : &windows[size_t(pick(0, int(i) - 1))];
      GrWindow::create(&windows[i], parent, pick(-4, 50), pick(-4, 40), pick(1, 30), pick(1, 24),
                       nullptr);
      if (pick(0, 4) != 0) windows[i].show();
      if (pick(0, 5) == 0) windows[i].setShadow(true);
    }
    StaleModel model;
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // The tree changes; the exposes that follow bring everything up to date.
      for (int change = 0; change < 3; ++change) {
        GrWindow& window = windows[size_t(pick(0, int(windows.size()) - 1))];
        switch (pick(0, 4)) {
          case 0:
            window.move(pick(-4, 50), pick(-4, 40));
            break;
          case 1:
            window.visible() ? window.hide() : window.show();
            break;
          case 2:
            window.raise();
            break;
          case 3:
            window.lower();
            break;
          default:
            window.setShadow(!window.shadow());
            break;
        }
      }
      drain();
      ASSERT_FALSE(GrInvalidRegion().hasArea());
      ASSERT_TRUE(GrValidRegion() == whole);
      model.clear();
      for (int step = 0; step < 4; ++step) {
        GrWindow& window = windows[size_t(pick(0, int(windows.size()) - 1))];
        const GrRect rect{pick(-6, 20), pick(-6, 16), pick(0, 40), pick(0, 30)};
        model.damage(window, rect);
        window.damageRect(rect);
        const GrRegion stale = model.staleRegion();
        ASSERT_TRUE(GrInvalidRegion() == stale) << "damage step " << step;
        GrRegion valid;
        valid.assign(whole);
        valid.subtract(stale);
        ASSERT_TRUE(GrValidRegion() == valid) << "damage step " << step;
      }
      GrWindow* expected = nullptr;
      GrRect expectedRect;
      GrInputEvent event;
      while (model.takeExpose(expected, expectedRect)) {
        ASSERT_TRUE(GrTakeExpose(&event));
        EXPECT_EQ(event.window, expected);
        EXPECT_EQ((GrRect{event.x1, event.y1, event.x2, event.y2}), expectedRect);
        ASSERT_TRUE(GrInvalidRegion() == model.staleRegion());
      }
      EXPECT_FALSE(GrTakeExpose(nullptr));
    }
    for (size_t i = windows.size(); i-- > 0;) windows[i].destroy();
    drain();
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
