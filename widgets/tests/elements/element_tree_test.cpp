// The element tree: geometry and repaints, hit testing, layout requests, clipped painting and the
// translation between frames, as one table of cases on a host window; the nested-container
// golden at 32 and 16 bits per pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "widgets/tests/elements/elements_fixture.h"

namespace VELMORA_TEST_FILE {

using elemtest::ColourBox;
using elemtest::ColourLeaf;

constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kBlue = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kYellow = 0xff00ffff;

class ElementTreeTest : public elemtest::ElementTest {
 public:
  using ElementTest::host;
  using ElementTest::paintedBounds;
  using ElementTest::settle;
  using WindowTest::screenColour;
  using WindowTest::walk;

  FXVContainer& root() { return host->getRootContainer(); }
  // Paints the root over the rectangle with a clip region of our own choosing.
  void paintRoot(const FXVRect& rect, FXRegion region) {
    auto device = FXPaintDevice::forWindow(host);
    root().paint(device.get(), rect, region);
  }
};

struct Case {
  const char* name;
  std::function<void(ElementTreeTest&)> run;
};

void samePositionPaintsNothing(ElementTreeTest& t) {
  auto* leaf = new ColourLeaf(&t.root(), kRed, {});
  leaf->position(10, 10, 20, 20);
  t.settle();
  leaf->layouts = 0;
  leaf->position(10, 10, 20, 20);
  t.settle();
  EXPECT_TRUE(t.host->painted.empty());
  EXPECT_EQ(leaf->layouts, 0);
  leaf->requestLayout();
  leaf->position(10, 10, 20, 20);
  EXPECT_EQ(leaf->layouts, 1);
  EXPECT_EQ(leaf->getFlags() & FXVTerminal::FlagLayout, 0u);
}

void newSizeRepaintsOldAndNew(ElementTreeTest& t) {
  auto* leaf = new ColourLeaf(&t.root(), kRed, {});
  leaf->position(10, 10, 40, 30);
  t.settle();
  leaf->layouts = 0;
  leaf->position(10, 10, 20, 50);
  t.host->painted.clear();
  t.walk();
  EXPECT_EQ(t.paintedBounds(), FXRectangle(10, 10, 40, 50));
  EXPECT_EQ(leaf->layouts, 1);
  EXPECT_EQ(t.screenColour(45, 15), 0x808080u);
  EXPECT_EQ(t.screenColour(15, 55), 0x0000ffu);
}

void earlierSiblingIsOnTop(ElementTreeTest& t) {
  auto* first = new ColourLeaf(&t.root(), kRed, {0, 0, 50, 50});
  auto* second = new ColourLeaf(&t.root(), kBlue, {25, 25, 50, 50});
  t.host->update();
  t.settle();
  EXPECT_EQ(t.screenColour(30, 30), 0x0000ffu);
  EXPECT_EQ(t.screenColour(60, 60), 0xff0000u);
  EXPECT_EQ(t.host->elementAt(30, 30), first);
  EXPECT_EQ(t.host->elementAt(60, 60), second);
}

void outsideEveryElementIsNull(ElementTreeTest& t) {
  auto* box = new ColourBox(&t.root(), kGreen, {0, 0, 100, 100});
  auto* leaf = new ColourLeaf(box, kRed, {10, 10, 10, 10});
  EXPECT_EQ(box->elementAt(50, 50), nullptr);
  EXPECT_EQ(box->elementAt(15, 15), leaf);
  EXPECT_EQ(t.host->elementAt(50, 50), box);
  EXPECT_EQ(t.host->elementAt(150, 120), nullptr);
}

void deepRequestMarksOnce(ElementTreeTest& t) {
  auto* outer = new ColourBox(t.host, kGreen, {0, 0, 100, 100});
  auto* inner = new ColourBox(outer, kBlue, {10, 10, 80, 80});
  auto* leaf = new ColourLeaf(inner, kRed, {5, 5, 10, 10});
  leaf->markLaidOut();
  inner->markLaidOut();
  outer->markLaidOut();
  outer->layoutRequests = inner->layoutRequests = leaf->layoutRequests = 0;
  t.host->layoutRequests = 0;
  leaf->requestLayout();
  EXPECT_EQ(inner->layoutRequests, 1);
  EXPECT_EQ(outer->layoutRequests, 1);
  for (FXVTerminal* element : {static_cast<FXVTerminal*>(leaf), static_cast<FXVTerminal*>(inner),
                               static_cast<FXVTerminal*>(outer)})
    EXPECT_NE(element->getFlags() & FXVTerminal::FlagLayout, 0u);
  // outer and the root both have the window as host.
  EXPECT_EQ(t.host->layoutRequests, 2);
  leaf->requestLayout();
  EXPECT_EQ(inner->layoutRequests, 1);
  EXPECT_EQ(t.host->layoutRequests, 2);
  outer->requestLayout();
  outer->requestLayout();
  EXPECT_EQ(t.host->layoutRequests, 4);
}

void emptyClipPaintsNothing(ElementTreeTest& t) {
  auto* box = new ColourBox(&t.root(), kGreen, {0, 0, 100, 100});
  auto* leaf = new ColourLeaf(box, kRed, {10, 10, 10, 10});
  t.paintRoot({0, 0, 200, 150}, FXRegion());
  EXPECT_EQ(leaf->paints, 0);
  EXPECT_EQ(box->backgrounds, 0);
  // A region the elements cover completely leaves nothing for the background.
  FXRegion covered = FXRegion::fromRect(12, 12, 5, 5);
  t.paintRoot({0, 0, 200, 150}, covered);
  EXPECT_EQ(leaf->paints, 1);
  EXPECT_EQ(box->backgrounds, 0);
  t.paintRoot({0, 0, 200, 150}, FXRegion::fromRect(0, 0, 30, 30));
  EXPECT_EQ(leaf->paints, 2);
  EXPECT_EQ(box->backgrounds, 1);
}

void roundTripAfterScrolling(ElementTreeTest& t) {
  t.host->fullContentWidth = 1000;
  t.host->fullContentHeight = 100000;
  t.host->layout();
  auto* box = new ColourBox(&t.root(), kGreen, {30, 40000, 300, 300});
  auto* leaf = new ColourLeaf(box, kRed, {7, 9, 10, 10});
  t.host->setPosition(-20, -40010);
  ASSERT_EQ(t.host->getYPosition(), -40010);
  FXVPoint at{3, 4};
  leaf->toWindow(at);
  EXPECT_EQ(at, (FXVPoint{3 + 7 + 30 - 20, 4 + 9 + 40000 - 40010}));
  leaf->fromWindow(at);
  EXPECT_EQ(at, (FXVPoint{3, 4}));
  EXPECT_EQ(t.host->elementAt(3 + 7 + 30 - 20, 4 + 9 + 40000 - 40010), leaf);
}

void leafKeepsCreatedAfterDestroy(ElementTreeTest& t) {
  auto* box = new ColourBox(&t.root(), kGreen, {0, 0, 100, 100});
  auto* leaf = new ColourLeaf(box, kRed, {10, 10, 10, 10});
  auto* late = new ColourLeaf(box, kRed, {20, 20, 10, 10});
  box->create();
  EXPECT_NE(late->getFlags() & FXVTerminal::FlagCreated, 0u);
  box->destroy();
  EXPECT_EQ(box->getFlags() & FXVTerminal::FlagCreated, 0u);
  EXPECT_NE(leaf->getFlags() & FXVTerminal::FlagCreated, 0u);
}

void listOperationsOnStrangers(ElementTreeTest& t) {
  auto* box = new ColourBox(&t.root(), kGreen, {0, 0, 100, 100});
  auto* a = new ColourLeaf(box, kRed, {});
  auto* c = new ColourLeaf(box, kRed, {});
  FXVTerminal stranger;
  auto* b = new FXVTerminal();
  box->insertElementAfter(&stranger, b);
  EXPECT_EQ(box->count(), 2);
  box->removeElement(&stranger);
  EXPECT_EQ(box->count(), 2);
  box->insertElementAfter(a, b);
  EXPECT_EQ((std::vector<FXVTerminal*>(box->getElements().begin(), box->getElements().end())),
            (std::vector<FXVTerminal*>{a, b, c}));
  box->removeElement(b);
  delete b;
  delete a;
  EXPECT_EQ(box->count(), 1);
  EXPECT_EQ(box->getContainerWindow(), t.host);
}

void precedesByAddress(ElementTreeTest& t) {
  auto* a = new ColourLeaf(&t.root(), kRed, {});
  auto* b = new ColourLeaf(&t.root(), kRed, {});
  const bool lower = std::less<const void*>()(a, b);
  EXPECT_EQ(a->precedes(b), lower);
  EXPECT_EQ(a->follows(b), !lower);
  EXPECT_FALSE(a->precedes(a));
}

void backgroundPictureInTheWindowFrame(ElementTreeTest& t) {
  t.host->fullContentWidth = 1000;
  t.host->fullContentHeight = 1000;
  t.host->layout();
  t.host->setPosition(-10, -20);
  auto* box = new ColourBox(&t.root(), kGreen, {30, 40, 100, 100});
  auto* leaf = new ColourLeaf(box, kRed, {5, 6, 10, 10});
  auto device = FXPaintDevice::forWindow(t.host);
  // The origin painting gives the leaf: content position, then box and leaf.
  device->setOrigin(-10 + 30 + 5, -20 + 40 + 6);
  leaf->paintListBackground(device.get(), {1, 2, 3, 4});
  EXPECT_TRUE(t.host->backgrounds.empty());
  t.host->backgroundImage = true;
  leaf->paintListBackground(device.get(), {1, 2, 3, 4});
  ASSERT_EQ(t.host->backgrounds.size(), 1u);
  EXPECT_EQ(t.host->backgrounds[0].rect, (FXVRect{25 + 1, 26 + 2, 3, 4}));
  EXPECT_EQ(t.host->backgrounds[0].origin, (FXVPoint{0, 0}));
  FXVPoint origin;
  device->origin(origin.x, origin.y);
  EXPECT_EQ(origin, (FXVPoint{25, 26}));
  // The container's own background goes the same way.
  device->setOrigin(-10 + 30, -20 + 40);
  box->FXVContainer::paintBackground(device.get(), {50, 60, 7, 8});
  ASSERT_EQ(t.host->backgrounds.size(), 2u);
  EXPECT_EQ(t.host->backgrounds[1].rect, (FXVRect{20 + 50, 20 + 60, 7, 8}));
  EXPECT_EQ(t.host->backgrounds[1].origin, (FXVPoint{0, 0}));
  device->origin(origin.x, origin.y);
  EXPECT_EQ(origin, (FXVPoint{20, 20}));
  t.host->backgroundImage = false;
  t.host->backgrounds.clear();
}

void changeListAsksEveryElementForALayout(ElementTreeTest& t) {
  auto* a = new ColourLeaf(&t.root(), kRed, {});
  auto* b = new ColourBox(&t.root(), kGreen, {});
  a->markLaidOut();
  b->markLaidOut();
  a->layoutRequests = b->layoutRequests = 0;
  t.host->handle(t.host, fxsel(MsgChangeList, 0), nullptr);
  EXPECT_EQ(a->layoutRequests, 1);
  EXPECT_EQ(b->layoutRequests, 1);
  EXPECT_NE(a->getFlags() & FXVTerminal::FlagLayout, 0u);
}

// One repaint for the whole list: the area every element took, and nothing for an empty one.
void clearingRepaintsWhatTheElementsCovered(ElementTreeTest& t) {
  auto* box = new ColourBox(&t.root(), kGreen, {30, 40, 200, 200});
  new ColourLeaf(box, kRed, {5, 6, 10, 10});
  new ColourLeaf(box, kBlue, {50, 60, 20, 10});
  new ColourLeaf(box, kBlue, {150, 150, 0, 0});
  t.settle();
  // In window pixels, whatever the content position the earlier cases left.
  FXVPoint first{5, 6}, second{50, 60};
  box->toWindow(first);
  box->toWindow(second);
  EXPECT_EQ(t.screenColour(first.x + 2, first.y + 2), 0x0000ffu);
  EXPECT_EQ(t.screenColour(second.x + 2, second.y + 2), 0xff0000u);
  box->clearElements();
  t.walk();
  EXPECT_EQ(t.paintedBounds(), FXRectangle(int16_t(first.x), int16_t(first.y), 65, 64));
  EXPECT_EQ(t.screenColour(first.x + 2, first.y + 2), 0x00ff00u);
  EXPECT_EQ(t.screenColour(second.x + 2, second.y + 2), 0x00ff00u);
  EXPECT_EQ(box->count(), 0);
}

const Case kCases[] = {
    {"same position paints nothing and lays out only when marked", samePositionPaintsNothing},
    {"a new size at the same origin repaints old and new areas", newSizeRepaintsOldAndNew},
    {"the earlier of two overlapping siblings is on top", earlierSiblingIsOnTop},
    {"a point outside every element is null inside a container", outsideEveryElementIsNull},
    {"a deep layout request marks each level once", deepRequestMarksOnce},
    {"an empty clip region paints nothing", emptyClipPaintsNothing},
    {"from window after to window is the identity after scrolling", roundTripAfterScrolling},
    {"a leaf keeps its created mark after destroy", leafKeepsCreatedAfterDestroy},
    {"insert and remove ignore elements not in the list", listOperationsOnStrangers},
    {"precedes orders by address", precedesByAddress},
    {"the background picture is painted in the window frame", backgroundPictureInTheWindowFrame},
    {"a change list asks every element for a layout", changeListAsksEveryElementForALayout},
    {"clearing repaints the area the elements covered", clearingRepaintsWhatTheElementsCovered},
};

TEST_F(ElementTreeTest, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    root().clearElements();
    root().layout();
    settle();
    c.run(*this);
  }
  root().clearElements();
}

// Nested containers: a box holding a box and leaves that overlap, painted through a clip region
// that leaves a band out, over the window's own background.
class ElementGoldenTest : public elemtest::ElementTest,
                          public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override { openWith(GetParam()); }
};

TEST_P(ElementGoldenTest, NestedContainersWithAClipRegion) {
  FXVContainer& root = host->getRootContainer();
  auto* outer = new ColourBox(&root, kGreen, {10, 10, 150, 110});
  auto* inner = new ColourBox(outer, kYellow, {40, 30, 80, 60});
  new ColourLeaf(inner, kRed, {-10, 10, 40, 20});
  new ColourLeaf(inner, kBlue, {20, 20, 40, 50});
  new ColourLeaf(outer, kBlue, {5, 5, 30, 30});
  new FXVTerminal(&root);
  root.getElements().back()->position(170, 10, 20, 20);
  settle();
  {
    // Black first, so the band the clip leaves out shows.
    auto device = FXPaintDevice::forWindow(host);
    device->setForeColor(0xff000000);
    device->paintRect(0, 0, elemtest::kHostWidth, elemtest::kHostHeight);
    device->clipToRegion(FXRegion::fromRect(0, 0, elemtest::kHostWidth, elemtest::kHostHeight) -
                         FXRegion::fromRect(0, 60, elemtest::kHostWidth, 8));
    host->paint(device.get(), FXRectangle(0, 0, elemtest::kHostWidth, elemtest::kHostHeight));
  }
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(GetParam()), elemtest::kHostWidth,
                          elemtest::kHostHeight);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int row = 0; row < elemtest::kHostHeight; ++row)
    std::copy_n(shown->image.pixels + size_t(row) * shown->image.width * pixel,
                size_t(elemtest::kHostWidth) * pixel,
                crop.image.pixels + size_t(row) * elemtest::kHostWidth * pixel);
  EXPECT_TRUE(grtest::MatchesGolden(crop.image,
                                    std::string("elements_nested_clip_") +
                                        std::to_string(GetParam().bitsPerPixel),
                                    "widgets/tests/golden"));
}

INSTANTIATE_TEST_SUITE_P(Depths, ElementGoldenTest,
                         ::testing::Values(wintest::kScreen640x32, grtest::kHeadless16));

}  // namespace VELMORA_TEST_FILE
