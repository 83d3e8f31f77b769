// The colour well: the two composed halves, colour drags between wells, pastes of colour names,
// keys, and the colour dialog run over the well and cancelled.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/colour/color_dialog.h"
#include "toolkit/controls/colour/color_selector.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/controls/colour/colour_fixture.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::Received;

constexpr int kEscape = 0xFF1B;
using colourtest::colourOf;
using wintest::RecordingTarget;

std::vector<uint32_t> typesOf(const RecordingTarget& target, std::vector<uint32_t> wanted) {
  std::vector<uint32_t> types;
  for (const Received& record : target.received)
    for (uint32_t type : wanted)
      if (record.type == type) types.push_back(type);
  return types;
}

// Owns the primary selection and answers requests for plain text with its text.
class TextOwner : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgSelectionRequest) return 0;
    const auto* event = static_cast<const FXEvent*>(data);
    if (event->requestedType != FXWindow::dragTypeString) return 0;
    window->setDNDText(FXChannelSelection, event->requestedType, text);
    return 1;
  }
  FXWindow* window = nullptr;
  FXUnicodeString text;
};

// Runs an action as a chore (when no input is queued) until it answers true.
class WhenIdle : public FXObject {
 public:
  WhenIdle(FXApp& application, std::function<bool()> action) : app(application), act(action) {
    app.addChore(this, 1);
  }
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) != MsgChore) return 0;
    if (!act()) app.addChore(this, 1);
    return 1;
  }
  FXApp& app;
  std::function<bool()> act;
};

class ColorWellTest : public colourtest::ColourTest {
 protected:
  FXColorWell* makeWell(uint32_t colour, int32_t x, uint32_t options = 0) {
    return new FXColorWell(top, colour, &target, 9, options, x, 10, 40, 30, 2, 2, 2, 2);
  }
  void middleClick(const FXWindow* window) {
    int x, y;
    centreOf(window, x, y);
    queue(GrEventMiddlePress, x, y, 0);
    queue(GrEventMiddleRelease, x, y, 0);
    runQueued();
  }
  uint32_t shownPixel(FXWindow* window, int32_t x, int32_t y) {
    return FXPaintDevice::forWindow(window)->pixelAt(x, y);
  }
};

TEST_F(ColorWellTest, HalvesAreComposedOverWhiteAndBlack) {
  struct Case {
    uint32_t colour;
    uint32_t overWhite;
    uint32_t overBlack;
  };
  for (const Case& c : {Case{0x800000FF, 0xFF7F7FFF, 0xFF000080}, Case{0xFF123456, 0xFF123456, 0xFF123456},
                        Case{0x00FFFFFF, 0xFFFFFFFF, 0xFF000000}, Case{0x01FF0000, 0xFFFFFEFE, 0xFF010000}}) {
    EXPECT_EQ(FXColorWell::overWhite(c.colour), c.overWhite) << std::hex << c.colour;
    EXPECT_EQ(FXColorWell::overBlack(c.colour), c.overBlack) << std::hex << c.colour;
  }
  FXColorWell* seeThrough = makeWell(0x800000FF, 10);
  FXColorWell* opaque = makeWell(0xFF0000FF, 60);
  showShell();
  // The swatch's corners: upper left over white, lower right over black.
  EXPECT_NE(shownPixel(seeThrough, 9, 9), shownPixel(seeThrough, 30, 20));
  EXPECT_EQ(shownPixel(opaque, 9, 9), shownPixel(opaque, 30, 20));
}

TEST_F(ColorWellTest, OpaqueOnlyStoresAlpha255ButTheConstructorKeepsTheColour) {
  FXColorWell* well = makeWell(0x10203040, 10, ColorWellOpaqueOnly);
  EXPECT_EQ(well->getColor(), 0x10203040u);
  well->changeColor(0x00112233);
  EXPECT_EQ(well->getColor(), 0xFF112233u);
  FXColorWell* plain = makeWell(0x10203040, 60);
  plain->setKeepOpaque(true);
  EXPECT_EQ(plain->getColor(), 0xFF203040u);
}

TEST_F(ColorWellTest, ColourDataIsFourSixteenBitChannels) {
  uint8_t data[8] = {};
  FXColorWell::colorToData(0x80FF0102, data);
  // Red 2, green 1, blue 255, alpha 128, each times 257, little-endian.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 8),
            (std::vector<uint8_t>{0x02, 0x02, 0x01, 0x01, 0xFF, 0xFF, 0x80, 0x80}));
  EXPECT_EQ(FXColorWell::dataToColor(data), 0x80FF0102u);
  struct Case {
    uint16_t wide;
    uint32_t byte;
  };
  for (const Case& c : {Case{0, 0}, Case{128, 0}, Case{129, 1}, Case{385, 1}, Case{386, 2},
                        Case{0xFFFF, 255}, Case{32896, 128}}) {
    const uint8_t one[8] = {uint8_t(c.wide), uint8_t(c.wide >> 8)};
    EXPECT_EQ(FXColorWell::dataToColor(one), c.byte) << c.wide;
  }
}

TEST_F(ColorWellTest, DragPreviewsOnTheOtherWellRevertsOnLeaveAndDropsACommand) {
  FXColorWell* source = makeWell(0x80123456, 10);
  RecordingTarget other;
  other.answer = 0;
  auto* drop = new FXColorWell(top, 0xFF000000, &other, 4, 0, 100, 10, 40, 30, 2, 2, 2, 2);
  showShell();
  pressAt(source, 20, 15);
  moveTo(source, 30, 15);
  moveTo(drop, 20, 15);
  EXPECT_EQ(drop->getColor(), 0x80123456u);
  // Off the well again: the old colour comes back, no command.
  moveTo(source, 20, 15);
  EXPECT_EQ(drop->getColor(), 0xFF000000u);
  EXPECT_TRUE(other.ofType(MsgCommand).empty());
  moveTo(drop, 20, 15);
  releaseAt(drop, 20, 15);
  EXPECT_EQ(drop->getColor(), 0x80123456u);
  EXPECT_EQ(typesOf(other, {MsgChanged, MsgCommand}),
            (std::vector<uint32_t>{MsgChanged, MsgChanged, MsgChanged, MsgCommand}));
  EXPECT_EQ(colourOf(other.ofType(MsgCommand)[0]), 0x80123456u);
  // A drag is no click: the source sends no command.
  EXPECT_TRUE(target.ofType(MsgCommand).empty());
}

TEST_F(ColorWellTest, MiddleButtonPastesAColourNameAndIgnoresOtherText) {
  FXColorWell* well = makeWell(0xFF00FF00, 10);
  TextOwner owner;
  auto* holder = new FXFrame(top, 0, 100, 10, 20, 20, 0, 0, 0, 0);
  holder->setTarget(&owner);
  owner.window = holder;
  showShell();
  const uint32_t types[1] = {FXWindow::dragTypeString};
  ASSERT_TRUE(holder->acquireSelection(types, 1));
  owner.text = FXUnicodeString::fromUtf16(u"hello");
  middleClick(well);
  EXPECT_EQ(well->getColor(), 0xFF00FF00u);
  EXPECT_TRUE(typesOf(target, {MsgChanged, MsgCommand}).empty());

  owner.text = FXUnicodeString::fromUtf16(u"#ff0000");
  middleClick(well);
  EXPECT_EQ(well->getColor(), 0xFF0000FFu);
  EXPECT_EQ(typesOf(target, {MsgChanged, MsgCommand}),
            (std::vector<uint32_t>{MsgChanged, MsgCommand}));
}

TEST_F(ColorWellTest, ClickTakesTheSelectionOnceAndAnswersWithTheColourName) {
  FXColorWell* well = makeWell(0xFF0000FF, 10);
  showShell();
  click(well);
  EXPECT_TRUE(well->hasSelection());
  EXPECT_EQ(typesOf(target, {MsgClicked, MsgCommand}),
            (std::vector<uint32_t>{MsgClicked, MsgCommand}));
  EXPECT_EQ(colourOf(target.ofType(MsgCommand)[0]), 0xFF0000FFu);
  // A second later, so that it is no double click.
  int x, y;
  centreOf(well, x, y);
  queue(GrEventLeftPress, x, y, 0, 1000);
  queue(GrEventLeftRelease, x, y, 0, 1000);
  runQueued();
  EXPECT_EQ(typesOf(target, {MsgClicked}).size(), 2u);
  EXPECT_EQ(target.ofType(MsgSelectionGained).size(), 1u);
  FXUnicodeString text;
  ASSERT_TRUE(top->getDNDText(FXChannelSelection, FXWindow::dragTypeString, text));
  EXPECT_EQ(text, FXUnicodeString::fromUtf16(u"#ff0000"));
}

TEST_F(ColorWellTest, SpaceClicksAndEnterOpensTheDialogWhichCancelsBack) {
  FXColorWell* well = makeWell(0xFF00FF00, 10);
  showShell();
  well->setFocus();
  typeKey(controlstest::kSpace);
  EXPECT_EQ(typesOf(target, {MsgClicked, MsgCommand}),
            (std::vector<uint32_t>{MsgClicked, MsgCommand}));
  target.received.clear();

  // Inside the dialog a custom well (the second, black) is chosen, then Escape cancels.
  bool opened = false;
  WhenIdle edit(application(), [&] {
    for (FXWindow* w = application().getRootWindow()->getFirst(); w; w = w->getNext()) {
      auto* dialog = dynamic_cast<FXColorDialog*>(w);
      if (dialog == nullptr || !dialog->isShown()) continue;
      opened = true;
      EXPECT_EQ(dialog->currentColor(), 0xFF00FF00u);
      FXColorWell* custom = dialog->getSelector()->customWell(1);
      custom->handle(custom, fxsel(MsgCommand, 0), nullptr);
      queue(GrEventKeyPress, 0, 0, kEscape);
      queue(GrEventKeyRelease, 0, 0, kEscape);
      return true;
    }
    return false;
  });
  queue(GrEventKeyPress, 0, 0, controlstest::kReturn);
  queue(GrEventKeyRelease, 0, 0, controlstest::kReturn);
  runQueued();
  EXPECT_TRUE(opened);
  // The dialog's command (black), then on cancel the old colour as change and command.
  const std::vector<Received> commands = target.ofType(MsgCommand);
  ASSERT_EQ(typesOf(target, {MsgChanged, MsgCommand}),
            (std::vector<uint32_t>{MsgCommand, MsgChanged, MsgCommand}));
  EXPECT_EQ(colourOf(commands[0]), 0xFF000000u);
  EXPECT_EQ(colourOf(target.ofType(MsgChanged)[0]), 0xFF00FF00u);
  EXPECT_EQ(colourOf(commands[1]), 0xFF00FF00u);
  EXPECT_EQ(well->getColor(), 0xFF00FF00u);
}

TEST_F(ColorWellTest, DisabledWellSwallowsTheReleaseOnly) {
  FXColorWell* well = makeWell(0xFF00FF00, 10);
  showShell();
  well->disable();
  click(well);
  typeKey(controlstest::kSpace);
  EXPECT_TRUE(typesOf(target, {MsgClicked, MsgCommand}).empty());
  EXPECT_FALSE(well->hasSelection());
}

TEST_F(ColorWellTest, TheStreamFormFollowsTheFrameWithColoursTipAndHelp) {
  FXColorWell* well = makeWell(0x800000FF, 10);
  well->changeTipText(FXUnicodeString::fromUtf16(u"T"));
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { well->save(s); });
  const fxtest::Bytes framePart = fxtest::savedBytes([&](FXStream& s) { well->FXFrame::save(s); });
  ASSERT_GE(all.size(), framePart.size());
  const fxtest::Bytes expected = {0xFF, 0x7F, 0x7F, 0xFF,  // over white
                                  0x80, 0,    0,    0xFF,  // over black
                                  0xFF, 0,    0,    0x80,  // the colour
                                  1, 0, 0, 0, 'T', 0,      // tip
                                  0, 0, 0, 0};             // help
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(framePart.size()), all.end())),
            fxtest::hexText(expected));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
