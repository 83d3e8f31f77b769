// Dragging a frame: a table of pointer scripts with the band they leave and the frame's final
// rectangle, the cursors of the drag zones, the band that leaves no trace on the screen, and a
// move through the real input dispatch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "toolkit/app/app.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;

// The frame under test: at 50, 40 of 200 x 150 in the client, with every decoration.
constexpr int32_t kX = 50;
constexpr int32_t kY = 40;
constexpr int32_t kW = 200;
constexpr int32_t kH = 150;

struct Point {
  int32_t x, y;
  bool moved = true;
};

struct DragCase {
  std::string name;
  Point press;
  std::vector<Point> motions;
  // The band after the last motion, in the frame's coordinates; the frame's final rectangle in
  // the client's. A width of -1 stands for the minimum width, a height of -1 for the minimum
  // height.
  Rect band;
  Rect final;
  bool bandDrawn = true;
};

class MdiDrag : public mditest::MdiTest {
 protected:
  FXMDIChild* showFrame() {
    FXMDIChild* child = frame(u"Drag", kX, kY, kW, kH);
    showAll();
    return child;
  }
  Rect resolved(Rect rect, FXMDIChild* child) {
    if (rect.w == -1) rect.w = child->getMinFrameWidth();
    if (rect.h == -1) rect.h = child->getMinFrameHeight();
    return rect;
  }
};

TEST_F(MdiDrag, PointerScriptsLeaveTheirBandAndRectangle) {
  const std::vector<DragCase> cases = {
      // Up past the minimum height from the top edge: the band stays where it was.
      {"top edge below the minimum", {100, 2}, {{100, 149}}, {0, 0, kW, kH}, {kX, kY, kW, kH}},
      {"top edge up", {100, 2}, {{100, -18}}, {0, -20, kW, kH + 20}, {kX, kY - 20, kW, kH + 20}},
      // The width stops at the minimum, the left edge follows the pointer.
      {"bottom-left past the minimum width",
       {2, 148},
       {{190, 160}},
       {188, 0, -1, 162},
       {kX + 188, kY, -1, 162}},
      {"right edge", {198, 75}, {{248, 75}}, {0, 0, kW + 50, kH}, {kX, kY, kW + 50, kH}},
      {"bottom-right", {198, 148}, {{148, 128}}, {0, 0, kW - 50, kH - 20}, {kX, kY, kW - 50, kH - 20}},
      {"top-left", {2, 2}, {{-8, -8}}, {-10, -10, kW + 10, kH + 10}, {kX - 10, kY - 10, kW + 10, kH + 10}},
      // Within the drag delta the title draws nothing; beyond it the band sits at the offset.
      {"title still", {60, 10}, {{62, 11, false}}, {0, 0, kW, kH}, {kX, kY, kW, kH}, false},
      {"title moved", {60, 10}, {{62, 11, false}, {90, 30}}, {30, 20, kW, kH}, {kX + 30, kY + 20, kW, kH}},
  };
  for (const DragCase& drag : cases) {
    SCOPED_TRACE(drag.name);
    FXMDIChild* child = showFrame();
    const uint64_t before = screenChecksum();
    send(child, MsgLeftButtonPress, pointer(drag.press.x, drag.press.y));
    for (const Point& at : drag.motions)
      send(child, MsgMotion, pointer(at.x, at.y, 1, at.moved));
    const FXRectangle band = child->getBand();
    EXPECT_EQ((Rect{band.x, band.y, band.w, band.h}), resolved(drag.band, child));
    EXPECT_EQ((child->getDragMode() & FXMDIChild::DragBandDrawn) != 0, drag.bandDrawn);
    EXPECT_EQ(screenChecksum() != before, drag.bandDrawn);
    const Point last = drag.motions.back();
    send(child, MsgLeftButtonRelease, pointer(last.x, last.y));
    EXPECT_EQ(rectOf(child), resolved(drag.final, child));
    EXPECT_EQ(child->getDragMode(), FXMDIChild::DragNone);
    child->destroy();
    delete child;
  }
}

TEST_F(MdiDrag, MotionChoosesTheZonesCursor) {
  FXMDIChild* child = showFrame();
  struct Zone {
    Point at;
    uint32_t cursor;
  };
  const Zone zones[] = {{{100, 2}, 8},   {{100, 148}, 8}, {{2, 75}, 9},  {{198, 75}, 9},
                        {{2, 2}, 10},    {{198, 148}, 10}, {{2, 148}, 11}, {{198, 2}, 11},
                        {{100, 12}, 0},  {{100, 75}, 0}};
  for (const Zone& zone : zones) {
    SCOPED_TRACE(::testing::Message() << zone.at.x << "," << zone.at.y);
    EXPECT_EQ(send(child, MsgMotion, pointer(zone.at.x, zone.at.y)), 0);
    EXPECT_EQ(child->getDefaultCursor(), application().getCursor(zone.cursor));
    EXPECT_EQ(child->getDragCursor(), application().getCursor(zone.cursor));
  }
  // Moving by the title takes the move cursor while dragging.
  send(child, MsgLeftButtonPress, pointer(60, 10));
  send(child, MsgMotion, pointer(80, 20));
  EXPECT_EQ(child->getDragCursor(), application().getCursor(7));
  send(child, MsgLeftButtonRelease, pointer(80, 20));
}

TEST_F(MdiDrag, TheZonesAndTheTitleBarGiveTheHitCodes) {
  FXMDIChild* child = showFrame();
  const int32_t title = child->frameTitleHeight();
  EXPECT_EQ(child->hitCode(100, 2), FXMDIChild::DragTop);
  EXPECT_EQ(child->hitCode(2, 10), FXMDIChild::DragTopLeft);
  EXPECT_EQ(child->hitCode(5, 5), FXMDIChild::DragTitle);
  EXPECT_EQ(child->hitCode(195, 5 + title - 1), FXMDIChild::DragTitle);
  EXPECT_EQ(child->hitCode(100, 5 + title), FXMDIChild::DragNone);
  EXPECT_EQ(child->hitCode(100, 135), FXMDIChild::DragBottom);
  // Without the resizable decoration only the title bar drags.
  child->setDecorations(DecorMask & ~MdiResizable);
  EXPECT_EQ(child->hitCode(2, 75), FXMDIChild::DragNone);
  EXPECT_EQ(child->hitCode(60, 10), FXMDIChild::DragTitle);
}

// A press, a move and a release as the graphics layer hands them over: the dispatcher decides
// when the pointer moved far enough, and the frame lands at the offset.
TEST_F(MdiDrag, AMoveThroughTheDispatcherLeavesNoBandBehind) {
  FXMDIChild* child = showFrame();
  const uint64_t before = screenChecksum();
  dispatchPointer(GrEventLeftPress, child, kX + 60, kY + 10, 100);
  dispatchPointer(GrEventMotion, child, kX + 100, kY + 40, 120);
  EXPECT_NE(screenChecksum(), before);
  dispatchPointer(GrEventLeftRelease, child, kX + 100, kY + 40, 140);
  EXPECT_EQ(rectOf(child), (Rect{kX + 40, kY + 30, kW, kH}));
  walk();
  // Painted afresh, the frame and the client look the same: no band was left behind.
  const uint64_t moved = screenChecksum();
  client->update();
  child->update();
  walk();
  EXPECT_EQ(screenChecksum(), moved);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
