// The splitter: children and the filler placed in the four arrangements, bar drags with their
// limits and what the target hears, the inverted bar that leaves no trace, and the orientation
// kept in the registry.

#include "toolkit/layout/splitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/app/event.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;
using wintest::RecordingTarget;

class SplitterTest : public wintest::WindowEventsTest {
 protected:
  // A splitter of 300 x 100 (100 x 300 when vertical) with two children sized 100 and 50 along
  // the split axis; laid out.
  FXSplitter* splitter(uint32_t options, uint32_t firstHints = 0) {
    const bool vertical = options & SplitterVertical;
    auto* made = new FXSplitter(shell, &target, 5, options, 0, 0, vertical ? 100 : 300,
                                vertical ? 300 : 100);
    first = new SizedChild(made, firstHints, 60, 60);
    second = new SizedChild(made, 0, 20, 20);
    first->resize(vertical ? 100 : 100, vertical ? 100 : 100);
    second->resize(vertical ? 100 : 50, vertical ? 50 : 100);
    shell->create();
    made->layout();
    return made;
  }
  static void drop(FXWindow* window) {
    window->destroy();
    delete window;
  }
  // The two children's offsets and sizes along the split axis.
  std::vector<int32_t> spans(bool vertical) const {
    if (vertical) return {first->getY(), first->getHeight(), second->getY(), second->getHeight()};
    return {first->getX(), first->getWidth(), second->getX(), second->getWidth()};
  }
  int32_t send(FXSplitter* box, uint32_t type, int32_t at) {
    FXEvent event;
    event.winX = int16_t(at);
    event.winY = int16_t(at);
    return box->handle(nullptr, fxsel(type, 0), &event);
  }
  // Press at `from`, move through `path`, release at the last point.
  void drag(FXSplitter* box, int32_t from, std::initializer_list<int32_t> path) {
    send(box, MsgLeftButtonPress, from);
    int32_t at = from;
    for (int32_t step : path) send(box, MsgMotion, at = step);
    send(box, MsgLeftButtonRelease, at);
  }

  // Answers 0, so that presses and releases are the splitter's own.
  RecordingTarget target = [] {
    RecordingTarget made;
    made.answer = 0;
    return made;
  }();
  SizedChild* first = nullptr;
  SizedChild* second = nullptr;
};

TEST_F(SplitterTest, TheFillerTakesWhatIsLeftInEveryArrangement) {
  struct Case {
    uint32_t options;
    std::vector<int32_t> spans;
  };
  const Case cases[] = {
      {0, {0, 100, 104, 196}},
      {SplitterReverse, {0, 246, 250, 50}},
      {SplitterVertical, {0, 100, 104, 196}},
      {SplitterVertical | SplitterReverse, {0, 246, 250, 50}},
  };
  for (const Case& c : cases) {
    FXSplitter* box = splitter(c.options);
    EXPECT_EQ(spans(c.options & SplitterVertical), c.spans) << std::hex << c.options;
    EXPECT_EQ(box->getDefaultWidth(), (c.options & SplitterVertical) ? 60 : 60 + 4 + 20);
    EXPECT_EQ(box->getDefaultHeight(0), (c.options & SplitterVertical) ? 60 + 4 + 20 : 60);
    drop(box);
  }
  // A hidden child leaves no bar behind.
  FXSplitter* box = splitter(0);
  first->hide();
  box->layout();
  EXPECT_EQ(rectOf(second), (Rect{0, 0, 300, 100}));
  EXPECT_EQ(box->barAtX(102), nullptr);
}

TEST_F(SplitterTest, DragsStopAtTheChildsEdgeTheFarEndAndTheKeptWidth) {
  struct Case {
    uint32_t options;
    uint32_t firstHints;
    int32_t press, to;
    std::vector<int32_t> spans;
  };
  const Case cases[] = {
      {0, 0, 101, 180, {0, 179, 183, 117}},
      {0, 0, 101, -50, {0, 0, 4, 296}},
      {0, 0, 101, 400, {0, 296, 300, 0}},
      {0, LayoutStretchX | LayoutKeepWidth, 101, 10, {0, 60, 64, 236}},
      {0, LayoutStretchX, 101, 10, {0, 9, 13, 287}},
      // Reverse mode mirrors: the bar before the second child moves its near edge.
      {SplitterReverse, 0, 247, 200, {0, 199, 203, 97}},
      {SplitterReverse, 0, 247, 400, {0, 296, 300, 0}},
      {SplitterReverse, 0, 247, -50, {0, 0, 4, 296}},
      {SplitterVertical | SplitterTracking, 0, 101, 180, {0, 179, 183, 117}},
      {SplitterVertical, LayoutStretchY | LayoutKeepHeight, 101, 10, {0, 60, 64, 236}},
  };
  for (const Case& c : cases) {
    FXSplitter* box = splitter(c.options, c.firstHints);
    drag(box, c.press, {c.to});
    EXPECT_EQ(spans(c.options & SplitterVertical), c.spans)
        << std::hex << c.options << " " << c.firstHints << std::dec << " to " << c.to;
    drop(box);
  }
}

TEST_F(SplitterTest, TheTargetHearsChangesByTrackingMode) {
  struct Case {
    uint32_t options;
    size_t changed;
  };
  for (const Case& c : {Case{0, 1}, Case{SplitterTracking, 3}}) {
    target.received.clear();
    FXSplitter* box = splitter(c.options);
    send(box, MsgLeftButtonPress, 102);
    for (int32_t at : {120, 140, 140, 160}) send(box, MsgMotion, at);
    if (!(c.options & SplitterTracking)) {
      // The children wait for the release.
      EXPECT_EQ(spans(false), (std::vector<int32_t>{0, 100, 104, 196}));
    }
    EXPECT_TRUE(box->grabbed());
    send(box, MsgLeftButtonRelease, 160);
    EXPECT_FALSE(box->grabbed());
    EXPECT_EQ(spans(false), (std::vector<int32_t>{0, 158, 162, 138}));
    EXPECT_EQ(count(target, MsgChanged), c.changed) << std::hex << c.options;
    ASSERT_EQ(count(target, MsgCommand), 1u);
    EXPECT_EQ(target.ofType(MsgCommand)[0].identifier, 5u);
    drop(box);
  }
}

TEST_F(SplitterTest, APressOnAChildOnlyGrabs) {
  FXSplitter* box = splitter(0);
  EXPECT_EQ(send(box, MsgLeftButtonPress, 50), 1);
  EXPECT_TRUE(box->grabbed());
  EXPECT_EQ(send(box, MsgMotion, 150), 0);
  EXPECT_EQ(send(box, MsgLeftButtonRelease, 150), 1);
  EXPECT_FALSE(box->grabbed());
  EXPECT_EQ(spans(false), (std::vector<int32_t>{0, 100, 104, 196}));
  EXPECT_EQ(count(target, MsgChanged) + count(target, MsgCommand), 0u);
  // A target that takes the press keeps the drag from starting.
  target.answer = 1;
  send(box, MsgLeftButtonPress, 102);
  send(box, MsgMotion, 150);
  send(box, MsgLeftButtonRelease, 150);
  EXPECT_EQ(spans(false), (std::vector<int32_t>{0, 100, 104, 196}));
}

// FNV-1a over the screen's bytes.
uint64_t screenChecksum() {
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  const size_t size = size_t(shown->image.width) * shown->image.height * shown->image.bytesPerPixel;
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ shown->image.pixels[i]) * 1099511628211ull;
  return hash;
}

TEST_F(SplitterTest, TheInvertedBarCrossesChildrenAndLeavesNoTrace) {
  FXSplitter* box = splitter(0);
  first->setBackColor(FXColorValue(0xff0000ff));
  showTree(shell);
  walk();
  const uint64_t before = screenChecksum();
  const uint32_t insideFirst = screenColour(10 + 50, 10 + 50);

  send(box, MsgLeftButtonPress, 102);
  EXPECT_NE(screenChecksum(), before);
  // Over the first child: children are not clipped out of the bar.
  send(box, MsgMotion, 51);
  EXPECT_NE(screenColour(10 + 50, 10 + 50), insideFirst);
  // Back to where it started, then released there: the children keep their places.
  send(box, MsgMotion, 102);
  send(box, MsgLeftButtonRelease, 102);
  EXPECT_EQ(screenChecksum(), before);
  EXPECT_EQ(spans(false), (std::vector<int32_t>{0, 100, 104, 196}));
}

TEST_F(SplitterTest, TheOrientationRoundTripsThroughTheRegistry) {
  FXRegistry& registry = *application().getRegistry();
  const FXUnicodeString section = FXUnicodeString::fromUtf16(u"SplitterTest");
  registry.deleteSection(section);
  shell->create();
  // Each pass: a horizontal splitter reads the kept orientation, is set to the next one and
  // writes it when destroyed.
  for (bool vertical : {true, false, false}) {
    auto* box = new FXSplitter(shell, 0, 0, 0, 300, 100);
    box->setSettingsName(u"SplitterTest");
    box->create();
    box->setSplitterStyle(vertical ? SplitterVertical : 0);
    box->destroy();
    EXPECT_EQ(registry.readIntEntry(section, FXUnicodeString::fromUtf16(u"Vertical"), -1),
              vertical ? 1 : 0);
    delete box;
    auto* reader = new FXSplitter(shell, 0, 0, 0, 300, 100);
    reader->setSettingsName(u"SplitterTest");
    reader->create();
    EXPECT_EQ(reader->getSplitterStyle(), vertical ? SplitterVertical : 0u);
    EXPECT_EQ(reader->getDefaultCursor(), application().getCursor(vertical ? 4 : 3));
    EXPECT_EQ(reader->getDragCursor(), reader->getDefaultCursor());
    reader->destroy();
    delete reader;
  }
}

TEST_F(SplitterTest, FocusMovesAlongTheSplitAxisOnly) {
  for (uint32_t options : {0u, SplitterVertical}) {
    auto* box = new FXSplitter(shell, options, 0, 0, 300, 300);
    auto* a = new wintest::FocusableWindow(box, 0, 0, 0, 10, 10);
    auto* b = new wintest::FocusableWindow(box, 0, 0, 0, 10, 10);
    a->show();
    b->show();
    const bool vertical = options != 0;
    a->setFocus();
    EXPECT_EQ(box->handle(nullptr, fxsel(vertical ? MsgFocusRight : MsgFocusDown, 0), nullptr), 0);
    EXPECT_EQ(box->handle(nullptr, fxsel(vertical ? MsgFocusDown : MsgFocusRight, 0), nullptr), 1);
    EXPECT_EQ(box->getFocus(), b);
    EXPECT_EQ(box->handle(nullptr, fxsel(vertical ? MsgFocusUp : MsgFocusLeft, 0), nullptr), 1);
    EXPECT_EQ(box->getFocus(), a);
    drop(box);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
