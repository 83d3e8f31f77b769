// The composite: deleting children, default size, hit tests, shown state and update masks passed
// down, and the painting of windowless children.

#include "toolkit/windows/composite.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/draw/paint_device.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

// Notes, as it goes, whether it was its parent's first child: the composite must delete the
// current first child each time, so that every child is unlinked by its own destructor.
class DeletionProbe : public FXWindow {
 public:
  DeletionProbe(FXWindow* parent, std::vector<const DeletionProbe*>& log)
      : FXWindow(parent, 0, 0, 0, 10, 10), log(log) {}
  ~DeletionProbe() override {
    log.push_back(this);
    wasFirst.push_back(getParent()->getFirst() == this);
  }
  std::vector<const DeletionProbe*>& log;
  static inline std::vector<bool> wasFirst;
};

// A child whose default width is given.
class SizedLeaf : public FXWindow {
 public:
  SizedLeaf(FXWindow* parent, int32_t defaultWidth, uint32_t hints)
      : FXWindow(parent, hints, 0, 0, 5, 5), defaultWidth(defaultWidth) {
    show();
  }
  int32_t getDefaultWidth() override { return defaultWidth; }
  int32_t defaultWidth;
};

// Fills its area with its own colour: the base window paints nothing while windowless.
class PaintedLeaf : public FXWindow {
 public:
  PaintedLeaf(FXWindow* parent, int32_t x, int32_t y, uint32_t colour)
      : FXWindow(parent, 0, x, y, 20, 20), colour(colour) {
    show();
  }
  void paint(FXPaintDevice* device, const FXRectangle&) override {
    device->setForeColor(colour);
    device->paintRect(0, 0, getWidth(), getHeight());
  }
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override {
    paint(device, rectangle);
  }
  uint32_t colour;
};

class CompositeTest : public wintest::WindowTest {
 protected:
  FXShell* shell(int32_t width = 200, int32_t height = 100) {
    return new FXShell(&application(), 0, 0, 0, width, height);
  }
  FXComposite* composite(FXWindow* parent, int32_t x = 0, int32_t y = 0, int32_t width = 50,
                         int32_t height = 50) {
    auto* made = new FXComposite(parent, 0, x, y, width, height);
    made->show();
    return made;
  }
};

TEST_F(CompositeTest, DeletingDeletesEveryChildAsTheFirstOne) {
  std::vector<const DeletionProbe*> log;
  DeletionProbe::wasFirst.clear();
  FXComposite* parent = composite(shell());
  auto* a = new DeletionProbe(parent, log);
  auto* b = new DeletionProbe(parent, log);
  FXComposite* middle = composite(parent);
  auto* grandchild = new DeletionProbe(middle, log);
  auto* lastMade = new DeletionProbe(parent, log);
  delete parent;
  EXPECT_EQ(log, (std::vector<const DeletionProbe*>{a, b, grandchild, lastMade}));
  EXPECT_EQ(DeletionProbe::wasFirst, (std::vector<bool>{true, true, true, true}));
}

TEST_F(CompositeTest, ClassesMadeByNameForLoadingDeleteCleanly) {
  for (const char* name : {"FXComposite", "FXShell"}) {
    SCOPED_TRACE(name);
    const FXClassSlot* slot = FXClassInfo::findByName(name);
    ASSERT_NE(slot, nullptr);
    FXObject* made = FXClassInfo::makeInstance(slot);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getClassName(), name);
    EXPECT_TRUE(made->isMemberOf(&FXComposite::classSlot));
    EXPECT_TRUE(made->isMemberOf(&FXWindow::classSlot));
    delete made;
  }
}

TEST_F(CompositeTest, DefaultSizeIsTheExtentOfTheShownChildren) {
  struct Case {
    const char* name;
    bool firstShown;
    bool secondShown;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {"no shown child", false, false, 0, 0},
      {"first only", true, false, 30, 25},
      {"second only", false, true, 50, 12},
      {"both", true, true, 50, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXComposite* parent = composite(shell());
    FXWindow* first = child(parent, 10, 5, 20, 20);
    FXWindow* second = child(parent, 40, 2, 10, 10);
    if (c.firstShown) first->show();
    if (c.secondShown) second->show();
    EXPECT_EQ(parent->getDefaultWidth(), c.width);
    EXPECT_EQ(parent->getDefaultHeight(999), c.height);
    delete parent->getShell();
  }
}

TEST_F(CompositeTest, WidestAndTallestChildHonourTheKeepHints) {
  FXComposite* parent = composite(shell());
  FXComposite* kept = composite(parent, 0, 0, 70, 15);
  kept->setLayoutHints(0x100 | 0x200);
  FXComposite* measured = composite(parent, 0, 0, 5, 5);
  child(measured, 0, 0, 40, 60)->show();
  FXComposite* hidden = composite(parent, 0, 0, 500, 500);
  hidden->setLayoutHints(0x100 | 0x200);
  hidden->hide();
  EXPECT_EQ(parent->maxChildWidth(), 70);
  EXPECT_EQ(parent->maxChildHeight(10), 60);
  measured->hide();
  EXPECT_EQ(parent->maxChildHeight(10), 15);
  kept->hide();
  EXPECT_EQ(parent->maxChildWidth(), 0);
}

TEST_F(CompositeTest, ChildAtPointTakesTheFirstLinkedShownChildAndDescends) {
  FXComposite* parent = composite(shell(), 0, 0, 200, 100);
  FXWindow* hidden = child(parent, 0, 0, 200, 100);
  FXComposite* front = composite(parent, 10, 10, 50, 50);
  FXWindow* inner = child(front, 5, 5, 10, 10);
  inner->show();
  FXWindow* behind = child(parent, 30, 30, 50, 50);
  behind->show();
  (void)hidden;
  EXPECT_EQ(parent->childAtPoint(16, 16), inner);
  EXPECT_EQ(parent->childAtPoint(40, 40), front);
  EXPECT_EQ(parent->childAtPoint(70, 70), behind);
  EXPECT_EQ(parent->childAtPoint(150, 90), parent);
  // The right and bottom edges lie outside.
  EXPECT_EQ(parent->childAtPoint(60, 20), parent);
}

TEST_F(CompositeTest, HidingPassesAncestorHiddenToShownChildrenOnly) {
  constexpr uint32_t flag = FXWindow::FlagAncestorHidden;
  FXComposite* parent = composite(shell());
  FXWindow* shownLeaf = child(parent, 0, 0, 10, 10);
  shownLeaf->show();
  FXWindow* hiddenLeaf = child(parent, 0, 0, 10, 10);
  FXComposite* hiddenBranch = composite(parent);
  FXWindow* belowHidden = child(hiddenBranch, 0, 0, 10, 10);
  belowHidden->show();
  hiddenBranch->hide();
  EXPECT_TRUE(belowHidden->getFlags() & flag);

  parent->hide();
  EXPECT_TRUE(shownLeaf->getFlags() & flag);
  EXPECT_FALSE(hiddenLeaf->getFlags() & flag);
  EXPECT_FALSE(hiddenBranch->getFlags() & flag);
  EXPECT_FALSE(parent->routesKeys());

  // Showing the parent again does not reach below the hidden branch, which stays hidden.
  parent->show();
  EXPECT_FALSE(shownLeaf->getFlags() & flag);
  EXPECT_TRUE(belowHidden->getFlags() & flag);
  EXPECT_TRUE(parent->routesKeys());
  EXPECT_EQ(hiddenBranch->handle(parent, fxsel(MsgCommand, FXWindow::IdAncestorShown),
                                 reinterpret_cast<void*>(1)),
            0);
  EXPECT_TRUE(belowHidden->getFlags() & flag);
  hiddenBranch->show();
  EXPECT_FALSE(belowHidden->getFlags() & flag);
}

TEST_F(CompositeTest, UpdateFromTargetTakesTheMaskFromEveryChild) {
  FXComposite* parent = composite(shell());
  FXWindow* leaf = child(parent, 0, 0, 10, 10);
  FXComposite* branch = composite(parent);
  FXWindow* deep = child(branch, 0, 0, 10, 10);
  leaf->addPendingUpdate(0xF0);
  parent->updateFromTarget(0x30);
  EXPECT_EQ(leaf->getPendingUpdate() & 0xF0, 0xC0u);
  EXPECT_EQ(deep->getPendingUpdate() & 0x30, 0u);
  EXPECT_EQ(branch->getPendingUpdate() & 0x30, 0u);
}

TEST_F(CompositeTest, WidthShareOutAllotsPlacesAndStretchShares) {
  constexpr uint32_t AlignRight = 0x4, MiddleX = 0x8, KeepX = 0xC, KeepWidth = 0x100,
                     StretchX = 0x400, Hidden = 0x80000000;
  struct Child {
    int32_t defaultWidth;
    uint32_t hints;
    int16_t x;
    int16_t width;
  };
  struct Case {
    const char* name;
    int32_t frameWidth;
    uint32_t frameOptions;
    std::vector<Child> children;
  };
  // Edges 3 and 2, spacing 2.
  const Case cases[] = {
      {"fixed and stretching",
       81,
       0,
       {{20, 0, 3, 20}, {10, StretchX, 25, 13}, {30, StretchX, 40, 39}}},
      // The remainders go out one pixel at a time: 51 shared 10 : 30 gives 12 and 39.
      {"carry", 80, 0, {{20, 0, 3, 20}, {10, StretchX, 25, 12}, {30, StretchX, 39, 39}}},
      {"from the right", 80, 0, {{20, AlignRight, 58, 20}, {10, 0, 3, 10}}},
      {"centred", 45, 0, {{20, MiddleX, 13, 20}}},
      {"hidden and kept",
       80,
       0,
       {{20, Hidden, 0, 0}, {7, KeepX, 0, 7}, {20, 0, 3, 20}, {99, KeepWidth, 25, 5}}},
      {"default wider than the frame", 30, 0, {{100, 0, 3, 25}}},
      {"uniform", 80, 0x10000, {{20, 0, 3, 30}, {30, 0, 35, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXComposite* frame = new FXComposite(shell(), c.frameOptions, 0, 0, c.frameWidth, 40);
    std::vector<FXWindow*> made;
    for (const Child& setup : c.children) {
      auto* leaf = new SizedLeaf(frame, setup.defaultWidth, setup.hints & ~Hidden);
      leaf->allotX = leaf->allotWidth = -1;
      if (setup.hints & Hidden) leaf->hide();
      made.push_back(leaf);
    }
    frame->distributeWidth(c.frameWidth, 3, 2, 2);
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->allotX, c.children[i].x) << "child " << i;
      EXPECT_EQ(made[i]->allotWidth, c.children[i].width) << "child " << i;
    }
    delete frame->getShell();
  }
}

TEST_F(CompositeTest, ChildrenAddedToAWindowlessSubtreeAreCreatedWindowless) {
  FXShell* top = shell();
  FXComposite* panel = composite(top);
  panel->makeWindowless();
  FXWindow* late = child(panel, 0, 0, 10, 10);
  FXWindow* beside = child(top, 0, 0, 10, 10);
  top->create();
  EXPECT_TRUE(late->getFlags() & FXWindow::FlagWindowless);
  EXPECT_TRUE(late->getFlags() & FXWindow::FlagCreated);
  EXPECT_FALSE(late->hasPlatformWindow());
  EXPECT_TRUE(beside->hasPlatformWindow());
  EXPECT_TRUE(panel->getFlags() & FXWindow::FlagHasWindowlessChildren);
}

// Pixels of the screen are compared by their colour word without alpha.
constexpr uint32_t Red = 0xFF0000FF;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Blue = 0xFFFF0000;

// Two windowless children overlap (the earlier covers the later) and a windowless panel holds a
// windowless child of its own, which must land at the panel's place plus its own.
TEST_F(CompositeTest, WindowlessChildrenPaintInTheirParentEarlierOnesOnTop) {
  open(wintest::kScreen640x32);
  for (bool doubleBuffered : {false, true}) {
    SCOPED_TRACE(doubleBuffered ? "double buffered" : "direct");
    const int32_t left = doubleBuffered ? 200 : 0;
    auto* top = new FXShell(&application(), 0, left, 0, 100, 100);
    top->setBackColor(FXColorValue(Red));
    top->show();
    if (doubleBuffered) top->setFlagBits(FXWindow::FlagDoubleBuffered, true);
    auto* first = new PaintedLeaf(top, 10, 10, Green);
    auto* second = new PaintedLeaf(top, 20, 20, Blue);
    FXComposite* panel = composite(top, 50, 50, 40, 40);
    new PaintedLeaf(panel, 5, 5, Green);
    first->makeWindowless();
    second->makeWindowless();
    panel->makeWindowless();
    ASSERT_TRUE(top->getFlags() & FXWindow::FlagHasWindowlessChildren);
    top->create();
    walk();
    const struct {
      int32_t x, y;
      uint32_t colour;
    } expected[] = {{5, 5, Red},   {15, 15, Green}, {25, 25, Green}, {35, 35, Blue}, {45, 45, Red},
                    {52, 52, Red}, {60, 60, Green}, {74, 74, Green}, {80, 80, Red}};
    for (const auto& point : expected) {
      EXPECT_EQ(screenColour(left + point.x, point.y), point.colour & 0xFFFFFF)
          << point.x << ", " << point.y;
    }
    if (doubleBuffered) {
      EXPECT_NE(top->getBackBuffer(), nullptr);
      EXPECT_TRUE(top->getValidRegion().contains(60, 60));
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
