// The slider driven as a user would: drags to both ends in either orientation and over any 32-bit
// range, clicks beside the head repeating on the fake clock, the middle-button jump, the arrow
// keys, and when the release sends the final command.

#include "toolkit/controls/slider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Without border or pads a 120-pixel slider's head starts at 2 and travels 105 pixels; at 50 of
// 0..100 it covers 54..65 along the axis.
class SliderTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
  }
  FXSlider* slider(uint32_t options) {
    const bool vertical = (options & SliderVertical) != 0;
    made = new FXSlider(top, &target, 7, options, 10, 10, vertical ? 20 : 120, vertical ? 120 : 20,
                        0, 0, 0, 0);
    return made;
  }
  // A window point `along` the slider's axis, in the middle across it.
  std::pair<int32_t, int32_t> at(int32_t along) const {
    if (made->getSliderStyle() & SliderVertical) return {10, along};
    return {along, 10};
  }
  void press(int32_t along) { pressAt(made, at(along).first, at(along).second); }
  void release(int32_t along) { releaseAt(made, at(along).first, at(along).second); }
  void move(int32_t along) { moveTo(made, at(along).first, at(along).second); }
  int32_t headMiddle() const { return made->getHeadPosition() + made->getHeadSize() / 2; }
  // The middle button through the input queue, at a point along the axis.
  void middle(int code, int32_t along) {
    move(along);
    int32_t x = at(along).first;
    int32_t y = at(along).second;
    toScreen(made, x, y);
    GrInputEvent record;
    record.code = code;
    record.x = x;
    record.y = y;
    record.window = GrWindowAt(x, y, false);
    GrPostInputEvent(record);
    while (GrEventPending()) app->runOneEvent();
    walk();
  }
  std::vector<intptr_t> changes() const {
    std::vector<intptr_t> values;
    for (const wintest::Received& record : target.ofType(MsgChanged))
      values.push_back(reinterpret_cast<intptr_t>(record.data));
    return values;
  }

  wintest::RecordingTarget target;
  FXSlider* made = nullptr;
};

struct DragCase {
  uint32_t options;
  int32_t low;
  int32_t high;
};

class SliderDragTest : public SliderTest, public testing::WithParamInterface<DragCase> {};

// Dragged past either end, the value is exactly the range's end there (the largest at the top of
// a vertical slider), and the release places the head at that value's position.
TEST_P(SliderDragTest, DraggingToEitherEndGivesExactlyLowAndHigh) {
  const DragCase& drag = GetParam();
  slider(drag.options)->setRange(drag.low, drag.high);
  showShell();
  const bool vertical = (drag.options & SliderVertical) != 0;
  press(headMiddle());
  move(-8);
  EXPECT_EQ(made->getValue(), vertical ? drag.high : drag.low);
  EXPECT_EQ(made->getHeadPosition(), made->headStart());
  move(300);
  EXPECT_EQ(made->getValue(), vertical ? drag.low : drag.high);
  release(300);
  EXPECT_EQ(made->getHeadPosition(), made->headPositionOf(made->getValue()));
  EXPECT_EQ(made->getHeadPosition(), made->headStart() + made->headTravel());
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{made->getValue()}));
  EXPECT_EQ(changes().back(), made->getValue());
}

INSTANTIATE_TEST_SUITE_P(Ranges, SliderDragTest,
                         testing::Values(DragCase{SliderHorizontal, 0, 100},
                                         DragCase{SliderVertical, 0, 100},
                                         DragCase{SliderHorizontal, -7, 1000003},
                                         DragCase{SliderVertical, -7, 1000003},
                                         DragCase{SliderHorizontal, kInt32Min, kInt32Max},
                                         DragCase{SliderVertical, kInt32Min, kInt32Max}));

TEST_F(SliderTest, ValueAndHeadMapOntoEachOtherInSixtyFourBits) {
  slider(SliderHorizontal)->setRange(kInt32Min, kInt32Max);
  made->setValue(kInt32Max);
  EXPECT_EQ(made->getHeadPosition(), 107);
  EXPECT_EQ(made->valueAt(107), kInt32Max);
  EXPECT_EQ(made->valueAt(2), kInt32Min);
  made->setValue(0);
  EXPECT_EQ(made->getHeadPosition(), 54);
  // A range of one value keeps the head at the start.
  made->setRange(5, 5);
  EXPECT_EQ(made->getValue(), 5);
  EXPECT_EQ(made->getHeadPosition(), 2);
}

struct RepeatCase {
  uint32_t options;
  bool towardsLarger;
  int32_t increment;
  // (milliseconds since the press, value) of each change.
  std::vector<std::pair<uint64_t, intptr_t>> steps;
};

class SliderRepeatTest : public SliderTest, public testing::WithParamInterface<RepeatCase> {};

// Held beside the head, one step at the press, the next after 600 ms, then every 80 ms, ending
// exactly on the range's end; the release sends the command once.
TEST_P(SliderRepeatTest, HoldingBesideTheHeadRepeatsAndStopsAtTheEnd) {
  const RepeatCase& repeat = GetParam();
  slider(repeat.options)->setIncrement(repeat.increment);
  showShell();
  const bool vertical = (repeat.options & SliderVertical) != 0;
  const int32_t beside = repeat.towardsLarger != vertical ? 115 : 5;
  press(beside);
  std::vector<std::pair<uint64_t, intptr_t>> seen{{0, made->getValue()}};
  for (uint64_t elapsed = 10; elapsed <= 1500; elapsed += 10) {
    const size_t before = changes().size();
    advanceMs(10);
    if (changes().size() != before) seen.emplace_back(elapsed, changes().back());
  }
  EXPECT_EQ(seen, repeat.steps);
  release(beside);
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{repeat.steps.back().second}));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SliderRepeatTest,
    testing::Values(
        RepeatCase{SliderHorizontal, true, 10, {{0, 60}, {600, 70}, {680, 80}, {760, 90}, {840, 100}}},
        RepeatCase{SliderHorizontal, false, 10, {{0, 40}, {600, 30}, {680, 20}, {760, 10}, {840, 0}}},
        RepeatCase{SliderVertical, true, 10, {{0, 60}, {600, 70}, {680, 80}, {760, 90}, {840, 100}}},
        RepeatCase{SliderVertical, false, 20, {{0, 30}, {600, 10}, {680, 0}}},
        RepeatCase{SliderHorizontal, true, 30, {{0, 80}, {600, 100}}}));

TEST_F(SliderTest, ANewRangeClampsTheValueWithoutTellingTheTarget) {
  slider(SliderHorizontal);
  showShell();
  made->setRange(10, 20);
  EXPECT_EQ(made->getValue(), 20);
  EXPECT_EQ(made->getHeadPosition(), 107);
  EXPECT_TRUE(changes().empty());
  EXPECT_TRUE(commands(target).empty());
}

// The release sends the command only after a change since the last release, whatever made it. A
// click on the head changes nothing, even where the value of the head's place (52's head sits
// where 51.9 rounds to 51) differs from the value shown.
TEST_F(SliderTest, TheReleaseCommandsOnlyAfterAChange) {
  slider(SliderHorizontal);
  showShell();
  press(headMiddle());
  release(headMiddle());
  EXPECT_TRUE(commands(target).empty());
  press(115);
  release(115);
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{51}));
  tap(0xFF53);
  EXPECT_EQ(commands(target).size(), 1u);
  press(headMiddle());
  release(headMiddle());
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{51, 52}));
  EXPECT_EQ(changes(), (std::vector<intptr_t>{51, 52}));
}

TEST_F(SliderTest, TheMiddleButtonJumpsTheHeadThereAndDragsOn) {
  slider(SliderHorizontal);
  showShell();
  // The head's middle goes under the pointer: 85 of 2..107 is 79.
  middle(GrEventMiddlePress, 90);
  EXPECT_EQ(made->getValue(), 79);
  EXPECT_EQ(made->getHeadPosition(), made->headPositionOf(79));
  move(200);
  EXPECT_EQ(made->getValue(), 100);
  middle(GrEventMiddleRelease, 200);
  EXPECT_EQ(changes(), (std::vector<intptr_t>{79, 100}));
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{100}));
}

struct KeyCase {
  uint32_t options;
  int keysym;
  intptr_t value;
};

class SliderKeyTest : public SliderTest, public testing::WithParamInterface<KeyCase> {};

// Keypad keys come in 0x8000 higher and are mapped down by the toolkit.
TEST_P(SliderKeyTest, ArrowKeysOfTheOrientationStepByTheIncrement) {
  const KeyCase& key = GetParam();
  slider(key.options)->setIncrement(5);
  showShell();
  made->handle(made, fxsel(MsgFocusSelf, 0), nullptr);
  ASSERT_TRUE(made->hasFocus());
  tap(key.keysym);
  EXPECT_EQ(made->getValue(), key.value);
  EXPECT_EQ(changes(), key.value == 50 ? std::vector<intptr_t>{} : std::vector<intptr_t>{key.value});
  EXPECT_TRUE(commands(target).empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderKeyTest,
                         testing::Values(KeyCase{SliderHorizontal, 0xFF51, 45},
                                         KeyCase{SliderHorizontal, 0xFF96, 45},
                                         KeyCase{SliderHorizontal, 0xFF53, 55},
                                         KeyCase{SliderHorizontal, 0xFF98, 55},
                                         KeyCase{SliderHorizontal, 0xFF52, 50},
                                         KeyCase{SliderVertical, 0xFF52, 45},
                                         KeyCase{SliderVertical, 0xFF97, 45},
                                         KeyCase{SliderVertical, 0xFF54, 55},
                                         KeyCase{SliderVertical, 0xFF99, 55},
                                         KeyCase{SliderVertical, 0xFF53, 50}));

TEST_F(SliderTest, ValueCommandsSetAndStoreWithoutNotice) {
  slider(SliderHorizontal);
  int32_t value = 70;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(made->getValue(), 70);
  double real = 33.9;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetRealValue), &real);
  EXPECT_EQ(made->getValue(), 33);
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(250));
  EXPECT_EQ(made->getValue(), 100);
  double realRange[2] = {-4.5, 20.7};
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetRealRange), realRange);
  int32_t range[2] = {0, 0};
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntRange), range);
  EXPECT_EQ(range[0], -4);
  EXPECT_EQ(range[1], 20);
  double stored = 0;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetRealValue), &stored);
  EXPECT_EQ(stored, 20.0);
  EXPECT_TRUE(target.received.empty());
}

TEST_F(SliderTest, ADisabledSliderIgnoresButtonsAndKeys) {
  slider(SliderHorizontal)->disable();
  showShell();
  press(115);
  release(115);
  made->handle(made, fxsel(MsgFocusSelf, 0), nullptr);
  tap(0xFF53);
  EXPECT_EQ(made->getValue(), 50);
  EXPECT_TRUE(changes().empty());
  EXPECT_TRUE(commands(target).empty());
}

struct SizeCase {
  uint32_t options;
  int32_t width;
  int32_t height;
};

// Head 11 long (20 inside the groove), groove 5 thick; the inset frame adds 2 each way.
const SizeCase sizeCases[] = {
    {SliderHorizontal, 15, 11},
    {SliderHorizontal | SliderTickMarksTop | SliderTickMarksBottom, 15, 19},
    {SliderHorizontal | SliderArrowDown, 15, 22},
    {SliderHorizontal | SliderInside | FrameInset, 26, 16},
    {SliderVertical | SliderArrowLeft | SliderTickMarksRight, 20, 15},
    {SliderVertical | SliderInside, 14, 24},
};

TEST_F(SliderTest, DefaultSizeFollowsHeadGrooveArrowsAndTicks) {
  for (const SizeCase& size : sizeCases) {
    slider(size.options);
    SCOPED_TRACE(testing::Message() << std::hex << size.options);
    EXPECT_EQ(made->getDefaultWidth(), size.width);
    EXPECT_EQ(made->getDefaultHeight(-1), size.height);
  }
}

// The tip goes to the asker only while the pointer's entry allows it.
TEST_F(SliderTest, TheTipAnswersTheAskerWhileAllowed) {
  slider(SliderHorizontal)->setTipText(FXUnicodeString::fromUtf16(u"Volume"));
  showShell();
  wintest::RecordingTarget asker;
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  moveTo(made, 5, 5);
  ASSERT_TRUE(made->getFlags() & FXWindow::FlagTip);
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 1);
  ASSERT_FALSE(asker.ofType(MsgCommand).empty());
  EXPECT_EQ(asker.ofType(MsgCommand).front().identifier, uint32_t(FXWindow::IdSetStringValue));
  // A press takes the tip's permission away.
  press(115);
  release(115);
  asker.received.clear();
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  EXPECT_TRUE(asker.received.empty());
}

using SliderDeathTest = SliderTest;

TEST_F(SliderDeathTest, AnInvertedRangeIsMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  slider(SliderHorizontal);
  EXPECT_DEATH(made->setRange(5, 4), "FXSlider::setRange: trying to set negative range\\.");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
