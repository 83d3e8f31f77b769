// The selection, the clipboard and drag-and-drop between two windows of one shell: who hears
// what, what data arrives, and what a drag sends its target.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/core/memory.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::Received;
using wintest::RecordingTarget;

// A recording target that can also act on each message, as a widget's handler would.
class ActingTarget : public RecordingTarget {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    const int32_t answered = RecordingTarget::handleUnmapped(sender, selector, data);
    if (onMessage) onMessage(fxseltype(selector), data);
    return answered;
  }
  std::vector<uint32_t> types() const {
    std::vector<uint32_t> seen;
    for (const Received& message : received) seen.push_back(message.type);
    return seen;
  }
  std::function<void(uint32_t, void*)> onMessage;
};

constexpr uint32_t kCopy = 2;
constexpr uint32_t kMove = 3;

class ExchangeTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    source = child(shell, 10, 10, 100, 50);
    target = child(shell, 150, 10, 100, 50);
    source->setTarget(&sourceTarget);
    target->setTarget(&targetTarget);
    shell->create();
    showTree(shell);
    walk();
    // Only what the exchange sends from here on: the walk's update requests are not of interest.
    sourceTarget.received.clear();
    targetTarget.received.clear();
  }
  // A point inside the drop target, on the screen.
  void targetPoint(int32_t& x, int32_t& y) const {
    int16_t sx = 20;
    int16_t sy = 20;
    target->translateToScreen(sx, sy);
    x = sx;
    y = sy;
  }
  // The source answers every request with `text`.
  void sourceOffers(const std::u16string& text) {
    sourceTarget.onMessage = [this, text](uint32_t type, void*) {
      if (type == MsgClipboardRequest || type == MsgDndRequest)
        source->setDNDText(type == MsgDndRequest ? FXChannelDrag : FXChannelClipboard,
                           FXWindow::dragTypeString, FXUnicodeString::fromUtf16(text.c_str()));
    };
  }

  FXWindow* source = nullptr;
  FXWindow* target = nullptr;
  ActingTarget sourceTarget;
  ActingTarget targetTarget;
  const uint32_t oneType[1] = {FXWindow::dragTypeString};
  const uint32_t threeTypes[3] = {1, 2, 3};
};

TEST_F(ExchangeTest, OwnerTakingTheSelectionAgainLosesThenGainsIt) {
  ASSERT_TRUE(source->acquireSelection(oneType, 1));
  ASSERT_TRUE(source->acquireSelection(oneType, 1));
  EXPECT_EQ(sourceTarget.types(),
            (std::vector<uint32_t>{MsgSelectionGained, MsgSelectionLost, MsgSelectionGained}));
  EXPECT_TRUE(source->hasSelection());

  // Another window's acquire tells the owner it lost; its own release tells it once more.
  ASSERT_TRUE(target->acquireSelection(oneType, 1));
  EXPECT_EQ(sourceTarget.types().back(), uint32_t(MsgSelectionLost));
  EXPECT_TRUE(target->releaseSelection());
  EXPECT_FALSE(target->releaseSelection());
  EXPECT_EQ(targetTarget.types(), (std::vector<uint32_t>{MsgSelectionGained, MsgSelectionLost}));
}

TEST_F(ExchangeTest, OwnerThatTakesTheClipboardBackKeepsIt) {
  sourceTarget.onMessage = [this](uint32_t type, void*) {
    if (type == MsgClipboardLost) source->acquireClipboard(threeTypes, 3);
  };
  ASSERT_TRUE(source->acquireClipboard(threeTypes, 3));
  EXPECT_TRUE(target->acquireClipboard(oneType, 1));
  EXPECT_TRUE(source->ownsClipboard());
  EXPECT_TRUE(targetTarget.received.empty());
  EXPECT_EQ(sourceTarget.types(),
            (std::vector<uint32_t>{MsgClipboardGained, MsgClipboardLost, MsgClipboardGained}));
  uint32_t* types = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(target->getDNDTypes(FXChannelClipboard, types, count));
  EXPECT_EQ(count, 3u);
  fxfree(&types);
}

TEST_F(ExchangeTest, ClipboardWithoutOwnerGivesNothing) {
  uint8_t* data = nullptr;
  uint32_t size = 7;
  EXPECT_FALSE(target->getDNDData(FXChannelClipboard, FXWindow::dragTypeString, data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  FXUnicodeString text = FXUnicodeString::fromUtf16(u"kept");
  EXPECT_FALSE(target->getDNDText(FXChannelClipboard, FXWindow::dragTypeString, text));
  EXPECT_EQ(text, FXUnicodeString::fromUtf16(u"kept"));
  EXPECT_TRUE(sourceTarget.received.empty());
}

TEST_F(ExchangeTest, EachChannelReportsItsOwnTypes) {
  ASSERT_TRUE(source->acquireClipboard(threeTypes, 3));
  ASSERT_TRUE(target->acquireSelection(oneType, 1));
  struct Case {
    uint32_t channel;
    uint32_t count;
  };
  for (const Case& c :
       {Case{FXChannelClipboard, 3}, Case{FXChannelSelection, 1}, Case{FXChannelDrag, 0}}) {
    uint32_t* types = nullptr;
    uint32_t count = 99;
    EXPECT_EQ(target->getDNDTypes(c.channel, types, count), c.count != 0) << c.channel;
    EXPECT_EQ(count, c.count) << c.channel;
    fxfree(&types);
  }
  EXPECT_TRUE(target->offeredDNDType(FXChannelClipboard, 3));
  EXPECT_FALSE(target->offeredDNDType(FXChannelSelection, 3));
}

TEST_F(ExchangeTest, TextTravelsWithOneTerminatingZero) {
  struct Case {
    std::u16string text;
    uint32_t bytes;
  };
  ASSERT_TRUE(source->acquireClipboard(oneType, 1));
  for (const Case& c : {Case{u"", 2}, Case{u"abc", 8}, Case{u"a\u00e9\u4e2d", 8}}) {
    sourceOffers(c.text);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(target->getDNDData(FXChannelClipboard, FXWindow::dragTypeString, data, size));
    EXPECT_EQ(size, c.bytes);
    EXPECT_EQ(reinterpret_cast<char16_t*>(data)[size / 2 - 1], u'\0');
    fxfree(&data);
    FXUnicodeString text = FXUnicodeString::fromUtf16(u"old");
    ASSERT_TRUE(target->getDNDText(FXChannelClipboard, FXWindow::dragTypeString, text));
    EXPECT_EQ(text, FXUnicodeString::fromUtf16(c.text.c_str()));
  }
}

TEST_F(ExchangeTest, DragActionsOutsideTwoToFiveStopTheProgram) {
  ASSERT_TRUE(source->beginDrag(oneType, 1));
  EXPECT_DEATH(source->handleDrag(200, 40, 1), "::handleDrag: illegal drag action\\.");
  EXPECT_DEATH(source->handleDrag(200, 40, 6), "::handleDrag: illegal drag action\\.");
  source->endDrag(false);
}

TEST_F(ExchangeTest, MisuseStopsTheProgramWithItsMessage) {
  EXPECT_DEATH(source->acquireSelection(nullptr, 1),
               "::acquireSelection: should have at least one type to select\\.");
  EXPECT_DEATH(source->acquireClipboard(oneType, 0),
               "::acquireClipboard: should have at least one type to select\\.");
  EXPECT_DEATH(source->beginDrag(oneType, 0),
               "::beginDrag: should have at least one type to drag\\.");
  FXWindow* loose = child(shell, 0, 0, 10, 10);
  EXPECT_DEATH(loose->setDNDData(FXChannelClipboard, 1, nullptr, 0),
               "::setDNDData: window has not yet been created\\.");
  EXPECT_FALSE(loose->acquireSelection(oneType, 1));
  EXPECT_FALSE(loose->releaseClipboard());
}

TEST_F(ExchangeTest, OnlyTheSourceMovesTheDrag) {
  ASSERT_TRUE(source->beginDrag(oneType, 1));
  EXPECT_FALSE(source->beginDrag(oneType, 1));
  int32_t x, y;
  targetPoint(x, y);
  EXPECT_FALSE(target->handleDrag(x, y, kCopy));
  EXPECT_FALSE(target->endDrag(true));
  EXPECT_TRUE(targetTarget.received.empty());
  EXPECT_TRUE(source->isDragging());
  source->endDrag(false);
  EXPECT_FALSE(source->isDragging());
}

TEST_F(ExchangeTest, SecondMoveAtOnePointSendsNothing) {
  ASSERT_TRUE(source->beginDrag(oneType, 1));
  int32_t x, y;
  targetPoint(x, y);
  FXEvent motion;
  targetTarget.onMessage = [&](uint32_t type, void* data) {
    if (type == MsgDndMotion) motion = *static_cast<FXEvent*>(data);
  };
  EXPECT_TRUE(source->handleDrag(x, y, kCopy));
  EXPECT_TRUE(source->handleDrag(x, y, kCopy));
  EXPECT_EQ(targetTarget.types(), (std::vector<uint32_t>{MsgDndEnter, MsgDndMotion}));
  EXPECT_EQ(motion.winX, 20);
  EXPECT_EQ(motion.winY, 20);
  EXPECT_EQ(motion.rootX, x);
  EXPECT_TRUE(target->isDropTarget());
  EXPECT_EQ(target->getDragAction(), kCopy);
  // One pixel on: outside the 1 x 1 rectangle of the entry.
  EXPECT_TRUE(source->handleDrag(x + 1, y, kCopy));
  EXPECT_EQ(targetTarget.types().back(), uint32_t(MsgDndMotion));
  source->endDrag(false);
}

TEST_F(ExchangeTest, DropGoesOnlyToATargetThatAccepted) {
  struct Case {
    uint32_t acceptWith;
    uint32_t action;
    uint32_t accepted;
    uint32_t last;
  };
  for (const Case& c : {Case{0, kMove, 0, MsgDndLeave}, Case{1, kMove, kMove, MsgDndDrop},
                        Case{kCopy, kMove, kCopy, MsgDndDrop}}) {
    targetTarget.received.clear();
    targetTarget.onMessage = [&](uint32_t type, void*) {
      if (type == MsgDndMotion) target->acceptDrop(c.acceptWith);
    };
    ASSERT_TRUE(source->beginDrag(oneType, 1));
    int32_t x, y;
    targetPoint(x, y);
    source->handleDrag(x, y, c.action);
    EXPECT_EQ(source->didAccept(), c.accepted) << c.acceptWith;
    EXPECT_FALSE(source->endDrag(true));
    EXPECT_EQ(targetTarget.types().back(), c.last) << c.acceptWith;
    EXPECT_EQ(source->didAccept(), 0u);
  }
}

TEST_F(ExchangeTest, DroppedTextComesFromTheSource) {
  sourceOffers(u"moved");
  targetTarget.onMessage = [&](uint32_t type, void*) {
    if (type == MsgDndMotion) target->acceptDrop(1);
    if (type != MsgDndDrop) return;
    FXUnicodeString text;
    EXPECT_TRUE(target->getDNDText(FXChannelDrag, FXWindow::dragTypeString, text));
    EXPECT_EQ(text, FXUnicodeString::fromUtf16(u"moved"));
  };
  ASSERT_TRUE(source->beginDrag(oneType, 1));
  int32_t x, y;
  targetPoint(x, y);
  source->handleDrag(x, y, kMove);
  source->endDrag(true);
  EXPECT_EQ(sourceTarget.types(), (std::vector<uint32_t>{MsgDndRequest}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
