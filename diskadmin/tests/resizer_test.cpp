// The partition resizer and the engine's spinners over a pending resize of the model's gaps disk:
// drags by the mouse through the input queue send start then size, an invalid step keeps the bar
// and the release puts the accepted start back; the spinners clamp, their probes put the
// requested start back and are cached; no sector size and a disk too large to address send
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_resizer.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/tests/views_fixture.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/controls/text_field.h"

namespace VELMORA_TEST_FILE {
namespace {

using Sent = std::vector<std::pair<int, intptr_t>>;

constexpr intptr_t kRegionStart = 63;
constexpr intptr_t kRegionSize = 1500000;
constexpr intptr_t kRegionEnd = kRegionStart + kRegionSize;
constexpr intptr_t kMinSize = 20000;
constexpr intptr_t kMaxSize = 1400000;
constexpr intptr_t kTrack = 63;
constexpr int64_t kSectorBytes = 512;
constexpr intptr_t kGapsPrimary = 0x321;
constexpr uint32_t kAllDrags = 0x700C00;

// The engine's pending resize of the gaps disk's first primary into the free space after it:
// starts go up to a track (a logical partition one track further on, for its table), sizes stay
// within the limits and the region, and starts in the refused window give no valid result.
struct PendingResize {
  intptr_t alignedStart() const {
    intptr_t at = (std::max(requestedStart, kRegionStart) + kTrack - 1) / kTrack * kTrack;
    return primary ? at : at + kTrack;
  }
  bool placed() const {
    if (requestedStart >= refusedFrom && requestedStart < refusedTo) return false;
    return alignedStart() + kMinSize <= kRegionEnd;
  }
  intptr_t resultSize() const {
    return std::min(std::clamp(requestedSize, kMinSize, kMaxSize), kRegionEnd - alignedStart());
  }

  intptr_t requestedStart = kRegionStart;
  intptr_t requestedSize = 1000000;
  bool primary = true;
  intptr_t refusedFrom = 0;
  intptr_t refusedTo = 0;
};

class ResizerTest : public datest::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    gapsDisk().answers[244] = 15;
    gapsDisk().answers[245] = kTrack;
    engine.select(datest::kGapsDisk, kGapsPrimary);
    engine.command_effects[76] = [this](intptr_t value) { pending.requestedStart = value; };
    engine.command_effects[93] = [this](intptr_t value) { pending.requestedSize = value; };
    auto& answer = engine.query_functions;
    answer[161] = [this] { return pending.requestedStart; };
    answer[207] = [] { return kRegionStart; };
    answer[210] = [] { return kRegionSize; };
    answer[216] = [this] { return pending.placed() ? pending.alignedStart() : 0; };
    answer[217] = [this] { return pending.placed() ? pending.resultSize() : 0; };
    answer[223] = [this] { return intptr_t(pending.placed()); };
    answer[246] = [] { return kMaxSize; };
    answer[247] = [] { return kMinSize; };
    makeShell(440, 140);
  }

  datest::ModelDisk& gapsDisk() { return engine.disks[2]; }
  void setPrimary(bool primary) {
    pending.primary = primary;
    gapsDisk().holders[0].answers[91] = primary ? 1 : 0;
  }
  // The start and size commands since the last clear.
  Sent pendingCommands() {
    Sent sent;
    for (const auto& command : engine.Commands())
      if (command.first == 76 || command.first == 93) sent.push_back(command);
    return sent;
  }

  // A resizer across the shell, shown, read from the engine by the toolkit's update pass.
  FXVDaResizer* makeResizer() {
    resizer = new FXVDaResizer(shell, nullptr, 0, kAllDrags, 10, 10, 420, 60);
    showShell();
    resizer->addPendingUpdate(FXVDaResizer::UpdateItem | FXVDaResizer::UpdateBar);
    paintScreen();
    engine.ClearCommands();
    return resizer;
  }
  template <class Spinner, class... Arguments>
  Spinner* makeSpinner(Arguments... arguments) {
    auto* made = new Spinner(shell, 12, arguments...);
    showShell();
    made->updateFromTarget(0);
    engine.ClearCommands();
    return made;
  }

  // The user's hand at a point of the resizer, through the input queue.
  void pointer(int code, int32_t x) {
    int16_t screenX = int16_t(x);
    int16_t screenY = int16_t(resizer->getHeight() / 2);
    resizer->translateToScreen(screenX, screenY);
    GrInputEvent record;
    record.code = code;
    record.x = screenX;
    record.y = screenY;
    record.window = GrWindowAt(screenX, screenY, false);
    GrPostInputEvent(record);
    while (GrEventPending()) da().runOneEvent();
    paintScreen();
  }
  void drag(int32_t fromX, int32_t toX) {
    pointer(GrEventMotion, fromX);
    pointer(GrEventLeftPress, fromX);
    pointer(GrEventMotion, toX);
    pointer(GrEventLeftRelease, toX);
  }
  int32_t leftGripX() const { return resizer->getSegmentX() - 3; }
  int32_t bodyX() const { return resizer->getSegmentX() + resizer->getSegmentWidth() / 2; }

  PendingResize pending;
  FXVDaResizer* resizer = nullptr;
};

TEST_F(ResizerTest, UpdateReadsTheBarAndTheItemFromTheEngine) {
  makeResizer();
  ASSERT_NE(resizer->getItem(), nullptr);
  EXPECT_EQ(resizer->getItem()->kind, FXVDaBrowserItem::KindPrimary);
  EXPECT_EQ(resizer->getSegmentColour(), FXVDaBrowser::getDaColor(FXVDaBrowser::ColorPrimary));
  EXPECT_EQ(resizer->getTotal(), uint32_t(kRegionSize));
  EXPECT_EQ(resizer->getStart(), 0u);
  EXPECT_EQ(resizer->getEnd(), 1000000u);
  EXPECT_EQ(resizer->getMinimumLength(), uint32_t(kMinSize));
  EXPECT_EQ(resizer->getMaximumLength(), uint32_t(kMaxSize));
  EXPECT_NE(resizer->getBarImage(), nullptr) << "the segment is drawn by the bar graph's painter";
  // The same partition found again keeps the item.
  const FXVDaBrowserItem* first = resizer->getItem();
  resizer->updateFromTarget(FXVDaResizer::UpdateItem);
  EXPECT_EQ(resizer->getItem(), first);
}

TEST_F(ResizerTest, LeftHandleSendsStartThenSizeAndKeepsTheEnd) {
  makeResizer();
  drag(leftGripX(), leftGripX() + 60);
  const Sent sent = pendingCommands();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].first, 76);
  EXPECT_EQ(sent[1].first, 93);
  // The release re-applies the accepted start, aligned.
  EXPECT_EQ(sent[2], (std::pair<int, intptr_t>(76, kRegionStart + resizer->getStart())));
  // The segment snapped to the engine's track and its end stayed.
  EXPECT_GT(resizer->getStart(), 0u);
  EXPECT_EQ((resizer->getStart() + kRegionStart) % kTrack, 0);
  EXPECT_EQ(resizer->getEnd(), 1000000u);
  EXPECT_EQ(pending.requestedSize, intptr_t(1000000 - resizer->getStart()));
}

TEST_F(ResizerTest, PictureAfterADrag) {
  makeResizer();
  drag(leftGripX(), leftGripX() + 60);
  EXPECT_TRUE(windowMatches(resizer, "resizer_dragged"));
}

TEST_F(ResizerTest, AnInvalidStepKeepsTheBarAndTheReleasePutsTheStartBack) {
  makeResizer();
  pending.refusedFrom = kRegionStart + 1;
  pending.refusedTo = kRegionEnd;
  const int32_t from = bodyX();
  pointer(GrEventMotion, from);
  pointer(GrEventLeftPress, from);
  pointer(GrEventMotion, from + 40);
  EXPECT_GT(pending.requestedStart, kRegionStart) << "the engine holds the refused request";
  EXPECT_EQ(resizer->getStart(), 0u);
  EXPECT_EQ(resizer->getEnd(), 1000000u);
  pointer(GrEventLeftRelease, from + 40);
  EXPECT_EQ(pending.requestedStart, kRegionStart);
  EXPECT_EQ(resizer->getStart(), 0u);
}

TEST_F(ResizerTest, StepsSendOneCommandEach) {
  makeResizer();
  struct Case {
    const char* what;
    std::function<void()> step;
    Sent expected;
  };
  const Case cases[] = {
      {"the right handle onto the left leaves one sector", [this] { resizer->setEnd(0); },
       {{93, 1}}},
      {"a shortened partition", [this] { resizer->totalTooSmall(5000); }, {{93, 5000}}},
      {"a start", [this] { resizer->setStart(630); }, {{76, kRegionStart + 630}}},
  };
  for (const Case& c : cases) {
    engine.ClearCommands();
    c.step();
    EXPECT_EQ(pendingCommands(), c.expected) << c.what;
  }
}

TEST_F(ResizerTest, ADiskTooLargeToAddressDisablesTheResizer) {
  gapsDisk().answers[197] = 0xFFFFFFFF;
  makeResizer();
  EXPECT_FALSE(resizer->isEnabled());
  drag(leftGripX(), leftGripX() + 60);
  EXPECT_TRUE(pendingCommands().empty());
  gapsDisk().answers[197] = 4194303;
  resizer->updateFromTarget(FXVDaResizer::UpdateBar);
  EXPECT_TRUE(resizer->isEnabled());
}

TEST_F(ResizerTest, SizeSpinnerClampsToTheEngineLimitsInBytes) {
  auto* spinner = makeSpinner<FXVSpinnerDA>(93, 217, nullptr, 0, SpinnerSizeMode);
  EXPECT_EQ(spinner->getCurrentValue(), 1000000 * kSectorBytes);
  EXPECT_EQ(spinner->minimumValue(), kMinSize * kSectorBytes);
  EXPECT_EQ(spinner->maximumValue(), kMaxSize * kSectorBytes);
  struct Case {
    int64_t bytes;
    intptr_t sectors;
  };
  for (const Case& c : {Case{int64_t(1) << 50, kMaxSize}, Case{-1, kMinSize},
                        Case{600000 * kSectorBytes + 100, 600000}}) {
    engine.ClearCommands();
    spinner->setValue(c.bytes);
    EXPECT_EQ(pendingCommands(), (Sent{{93, c.sectors}})) << c.bytes;
  }
  // At the maximum only the down arrow steps.
  spinner->setValue(int64_t(1) << 50);
  spinner->updateFromTarget(0);
  EXPECT_TRUE(spinner->atMaximum());
  EXPECT_FALSE(spinner->atMinimum());
  // A bare number is read in the unit shown last, not in bytes.
  engine.ClearCommands();
  spinner->applyText(FXUnicodeString::fromUtf16(u"300"));
  ASSERT_EQ(pendingCommands().size(), 1u);
  EXPECT_GT(pendingCommands()[0].second, 500000);
}

TEST_F(ResizerTest, OtherSpinnersTakeAPlainRangeAndCommandZeroSendsNothing) {
  auto* plain = makeSpinner<FXVSpinnerDA>(81, 91);
  plain->setValue(int64_t(5) << 32);
  plain->setValue(-5);
  EXPECT_EQ(engine.Commands(), (Sent{{81, 2147483647}, {81, 0}}));
  auto* readOnly = makeSpinner<FXVSpinnerDA>(0, 217);
  EXPECT_FALSE(readOnly->isEnabled());
  readOnly->setValue(42);
  EXPECT_TRUE(engine.Commands().empty());
}

TEST_F(ResizerTest, FreeSpaceSpinnersMoveTheStart) {
  auto* before = makeSpinner<FXVSpinnerDAFreeBefore>();
  auto* after = makeSpinner<FXVSpinnerDAFreeAfter>();
  EXPECT_EQ(before->getCurrentValue(), 0);
  EXPECT_EQ(after->getCurrentValue(), 500000 * kSectorBytes);
  EXPECT_EQ(before->maximumValue(), 500000 * kSectorBytes);
  EXPECT_EQ(before->getStep(), 16 * kTrack * kSectorBytes) << "a cylinder";
  struct Case {
    const char* what;
    FXVSpinnerDA* spinner;
    int64_t bytes;
    intptr_t start;
  };
  const Case cases[] = {
      {"before, past the region: its end", before, int64_t(1) << 40, kRegionEnd},
      {"before, negative: its start", before, -4096, kRegionStart},
      {"before, 10 sectors", before, 10 * kSectorBytes + 3, kRegionStart + 10},
      {"after, past the latest start: sector 0", after, int64_t(1) << 40, 0},
      {"after, none: the latest start", after, 0, kRegionEnd - 1000000},
  };
  for (const Case& c : cases) {
    engine.ClearCommands();
    c.spinner->setValue(c.bytes);
    EXPECT_EQ(pendingCommands(), (Sent{{76, c.start}})) << c.what;
  }
}

TEST_F(ResizerTest, ProbesPutTheStartBackAndAreCached) {
  auto* before = makeSpinner<FXVSpinnerDAFreeBefore>();
  auto* after = makeSpinner<FXVSpinnerDAFreeAfter>();
  engine.Command(76, 6300);
  engine.ClearCommands();
  EXPECT_EQ(before->minimumValue(), 0);
  EXPECT_EQ(pendingCommands(), (Sent{{76, kRegionStart}, {76, 6300}}));
  EXPECT_EQ(pending.requestedStart, 6300);
  engine.ClearCommands();
  EXPECT_EQ(before->minimumValue(), 0);
  EXPECT_TRUE(pendingCommands().empty()) << "the same start and kind";
  setPrimary(false);
  EXPECT_EQ(before->minimumValue(), kTrack * kSectorBytes) << "a logical one leaves a track";
  EXPECT_EQ(pendingCommands(), (Sent{{76, kRegionStart}, {76, 6300}}));
  setPrimary(true);
  engine.ClearCommands();
  EXPECT_EQ(after->maximumValue(), (kRegionSize - 1000000) * kSectorBytes);
  EXPECT_EQ(pendingCommands(), (Sent{{76, kRegionStart}, {76, 6300}}));
  engine.ClearCommands();
  after->maximumValue();
  EXPECT_TRUE(pendingCommands().empty());
  engine.Command(93, 900000);
  EXPECT_EQ(after->maximumValue(), (kRegionSize - 900000) * kSectorBytes) << "a new size";
}

TEST_F(ResizerTest, WithoutASectorSizeNothingIsSentAndAnInvalidResultKeepsTheText) {
  auto* size = makeSpinner<FXVSpinnerDA>(93, 217, nullptr, 0, SpinnerSizeMode);
  auto* before = makeSpinner<FXVSpinnerDAFreeBefore>();
  auto* after = makeSpinner<FXVSpinnerDAFreeAfter>();
  const FXUnicodeString shown = size->getTextField()->getText();
  pending.refusedFrom = 0;
  pending.refusedTo = kRegionEnd;
  size->updateFromTarget(0);
  EXPECT_EQ(size->getTextField()->getText(), shown);
  gapsDisk().answers[261] = 0;
  for (FXVSpinnerDA* spinner : {size, static_cast<FXVSpinnerDA*>(before),
                                static_cast<FXVSpinnerDA*>(after)})
    spinner->setValue(1 << 20);
  EXPECT_TRUE(engine.Commands().empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
