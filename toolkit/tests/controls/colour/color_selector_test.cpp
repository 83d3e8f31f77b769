// The colour selector and dialog: previews and reverts, the models behind the fields and
// sliders, opaque-only, the custom wells and the page kept in a real registry written to a
// temporary file, and the screen picker.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/colour/color_dialog.h"
#include "toolkit/controls/colour/color_selector.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/colour_names.h"
#include "toolkit/controls/picker.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/file_native.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/tab_book.h"
#include "toolkit/tests/controls/colour/colour_fixture.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {

namespace {

using colourtest::colourOf;
using wintest::RecordingTarget;

FXUnicodeString u16(const std::u16string& text) { return FXUnicodeString::fromUtf16(text.c_str()); }

class ColorSelectorTest : public colourtest::ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    top->resize(620, 460);
  }
  FXColorSelector* makeSelector() {
    selector = new FXColorSelector(top, &target, 3, 0, 0, 0, 600, 440);
    return selector;
  }
  std::string settingsFile() const { return files.path() + "/colours.rc"; }
  FXRegistry& registry() { return *application().getRegistry(); }
  // A well outside the selector, the other end of drags.
  FXColorWell* sourceWell(uint32_t colour) {
    return new FXColorWell(top, colour, nullptr, 0, 0, 560, 400, 40, 30, 2, 2, 2, 2);
  }
  void dropOnto(FXColorWell* from, FXWindow* onto) {
    pressAt(from, 20, 15);
    moveTo(from, 30, 15);
    moveTo(onto, onto->getWidth() / 2, onto->getHeight() / 2);
    releaseAt(onto, onto->getWidth() / 2, onto->getHeight() / 2);
  }

  FXColorSelector* selector = nullptr;
  vtest::TempDir files;
};

TEST_F(ColorSelectorTest, ADragPreviewsOnTheCurrentWellAndRevertsWithoutCommand) {
  makeSelector();
  FXColorWell* from = sourceWell(0xFF00FF00);
  showShell();
  selector->changeColor(0xFF0000FF);
  FXColorWell* well = selector->currentWell();
  pressAt(from, 20, 15);
  moveTo(from, 30, 15);
  moveTo(well, well->getWidth() / 2, well->getHeight() / 2);
  // Over the current well: the models preview green.
  EXPECT_EQ(selector->currentColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(selector->getRgba()[1], 1.0f);
  moveTo(from, 20, 15);
  releaseAt(from, 20, 15);
  EXPECT_EQ(selector->currentColor(), 0xFF0000FFu);
  EXPECT_TRUE(target.ofType(MsgCommand).empty());
  // The models follow the revert: pure red again.
  EXPECT_FLOAT_EQ(selector->getRgba()[0], 1.0f);
  EXPECT_FLOAT_EQ(selector->getRgba()[1], 0.0f);
}

TEST_F(ColorSelectorTest, ChangeColorFillsBothModels) {
  makeSelector();
  EXPECT_EQ(selector->getHsva(), (std::array<float, 4>{360.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(selector->currentColor(), 0xFF000000u);
  selector->changeColor(0x80FF8000);
  EXPECT_EQ(selector->getRgba()[2], 255 * 0.003921568859368563f);
  EXPECT_FLOAT_EQ(selector->getRgba()[3], 128 * 0.003921568859368563f);
  EXPECT_NEAR(selector->getHsva()[0], 209.882f, 0.001f);
  EXPECT_FLOAT_EQ(selector->getHsva()[1], 1.0f);
  EXPECT_EQ(selector->currentColor(), 0x80FF8000u);
}

TEST_F(ColorSelectorTest, TheNameListHoldsEveryNamedColourAndPicksItsColour) {
  makeSelector();
  showShell();
  FXList* names = selector->colorList();
  ASSERT_EQ(names->getNumItems(), kNamedColorCount);
  const int32_t index = 100;
  names->handle(names, fxsel(MsgCommand, 0), reinterpret_cast<void*>(intptr_t(index)));
  EXPECT_EQ(selector->currentColor(), fxnamedcolors[index].color);
  EXPECT_EQ(colourOf(target.ofType(MsgCommand).back()), fxnamedcolors[index].color);
}

TEST_F(ColorSelectorTest, TypedSaturationMovesItsSlider) {
  makeSelector();
  showShell();
  selector->changeColor(0xFF0000FF);
  selector->tabBook()->setCurrent(2, false);
  walk();
  FXTextField* saturation = selector->hsvFields()[1];
  EXPECT_EQ(saturation->getText(), u16(u"100.0"));
  EXPECT_EQ(selector->hsvSliders()[1]->getValue(), 1000);
  // The field's command once 50 is typed and confirmed. (Typed keys do not stay: the field takes
  // its target's value again at the next update while it is being edited.)
  saturation->setText(u16(u"50"));
  selector->handle(saturation, fxsel(MsgCommand, FXColorSelector::IdHueField + 1),
                   const_cast<char16_t*>(saturation->getText().text()));
  EXPECT_FLOAT_EQ(selector->getHsva()[1], 0.5f);
  walk();
  EXPECT_EQ(selector->hsvSliders()[1]->getValue(), 500);
  // Hue 0, saturation 0.5, value 1: red at full, green and blue at half.
  EXPECT_EQ(selector->currentColor(), 0xFF7F7FFFu);
  EXPECT_EQ(colourOf(target.ofType(MsgCommand).back()), 0xFF7F7FFFu);
}

TEST_F(ColorSelectorTest, OpaqueOnlyHidesTheAlphaRowsAtTheNextUpdate) {
  makeSelector();
  showShell();
  selector->changeColor(0x40FFFFFF);
  walk();
  FXSlider* alpha = selector->rgbSliders()[3];
  ASSERT_TRUE(alpha->isShown());
  EXPECT_EQ(alpha->getValue(), 64);
  selector->setKeepOpaque(true);
  EXPECT_EQ(selector->currentColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(alpha->isShown());
  walk();
  EXPECT_FALSE(alpha->isShown());
  EXPECT_FALSE(selector->rgbFields()[3]->isShown());
  // A custom well's colour comes in opaque.
  FXColorWell* custom = selector->customWell(0);
  custom->changeColor(0x10203040);
  custom->handle(custom, fxsel(MsgCommand, 0), nullptr);
  EXPECT_EQ(selector->currentColor(), 0xFF203040u);
  selector->setKeepOpaque(false);
  walk();
  EXPECT_TRUE(alpha->isShown());
}

TEST_F(ColorSelectorTest, ADroppedCustomColourIsSavedAndReadAfterARestart) {
  makeSelector();
  FXColorWell* from = sourceWell(0x80123456);
  showShell();
  EXPECT_EQ(selector->customWell(2)->getColor(), 0xff0000ffu);
  dropOnto(from, selector->customWell(2));
  EXPECT_EQ(selector->customWell(2)->getColor(), 0x80123456u);
  EXPECT_EQ(selector->currentColor(), 0x80123456u);
  EXPECT_EQ(colourOf(target.ofType(MsgCommand).back()), 0x80123456u);
  ASSERT_TRUE(registry().writeTextFile(fxnative::decode(settingsFile())));

  // A new registry reads the file; a selector created over it shows the colour again.
  FXRegistry restarted;
  ASSERT_TRUE(restarted.readTextFile(fxnative::decode(settingsFile()), true));
  EXPECT_EQ(restarted.readColorEntry(u16(u"SETTINGS"), u16(u"wellc"), 0), 0x80123456u);
  registry().clearAll();
  ASSERT_TRUE(registry().readTextFile(fxnative::decode(settingsFile()), true));
  auto* again = new FXColorSelector(top, nullptr, 0, 0, 0, 0, 600, 440);
  again->create();
  EXPECT_EQ(again->customWell(2)->getColor(), 0x80123456u);
  EXPECT_EQ(again->customWell(3)->getColor(), 0xff00ff00u);
}

TEST_F(ColorSelectorTest, TheKeptPageOpensAndOutOfRangeOpensTheFirst) {
  struct Case {
    const char* value;
    int32_t page;
  };
  showShell();
  for (const Case& c : {Case{"3", 3}, Case{"7", 0}, Case{"-1", 0}}) {
    std::ofstream(settingsFile()) << "[SETTINGS]\nactivecolorpane=" << c.value << "\n";
    registry().clearAll();
    ASSERT_TRUE(registry().readTextFile(fxnative::decode(settingsFile()), true));
    auto* opened = new FXColorSelector(top, nullptr, 0, 0, 0, 0, 600, 440);
    opened->create();
    EXPECT_EQ(opened->tabBook()->getCurrent(), c.page) << c.value;
    delete opened;
  }
}

TEST_F(ColorSelectorTest, SwitchingPagesWritesTheKeptPage) {
  makeSelector();
  showShell();
  selector->tabBook()->setCurrent(3, true);
  EXPECT_EQ(registry().readIntEntry(u16(u"SETTINGS"), u16(u"activecolorpane"), -1), 3);
}

TEST_F(ColorSelectorTest, ThePickerSendsThePaintedPixel) {
  makeSelector();
  // A red patch beside the selector, painted by its back colour.
  auto* patch = new FXFrame(top, 0, 560, 350, 20, 20, 0, 0, 0, 0);
  patch->setBackColor(FXColorValue(0xFF0000FF, FXColorValue::OwnedCell));
  showShell();
  int x, y;
  centreOf(patch, x, y);
  ASSERT_EQ(screenColour(x, y), 0x0000FFu);
  const uint32_t painted = 0xFF0000FF;
  FXPicker* picker = nullptr;
  for (FXWindow* w = selector->currentWell()->getParent()->getFirst(); w; w = w->getNext())
    if (auto* found = dynamic_cast<FXPicker*>(w)) picker = found;
  ASSERT_NE(picker, nullptr);
  click(picker);
  pointerTo(x, y);
  leftPress(x, y);
  leftRelease(x, y);
  EXPECT_EQ(selector->currentColor(), painted);
  EXPECT_EQ(colourOf(target.ofType(MsgCommand).back()), painted);
}

TEST_F(ColorSelectorTest, DialogPassesCommandsOnAndOwnsTheAcceptAndCancelButtons) {
  RecordingTarget dialogTarget;
  dialogTarget.answer = 0;
  FXColorDialog dialog(top, u16(u"Colour"), 0, 0, 0, 0, 0);
  dialog.setTarget(&dialogTarget);
  dialog.setSelector(12);
  FXColorSelector* inside = dialog.getSelector();
  EXPECT_EQ(inside->acceptButton()->getTarget(), &dialog);
  EXPECT_EQ(inside->acceptButton()->getSelector(), uint32_t(FXDialogBox::IdAccept));
  EXPECT_EQ(inside->cancelButton()->getSelector(), uint32_t(FXDialogBox::IdCancel));
  dialog.changeColor(0xFF00FF00);
  EXPECT_EQ(dialog.currentColor(), 0xFF00FF00u);
  FXColorWell* custom = inside->customWell(0);
  custom->handle(custom, fxsel(MsgCommand, 0), nullptr);
  ASSERT_EQ(dialogTarget.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(dialogTarget.ofType(MsgCommand)[0].identifier, 12u);
  EXPECT_EQ(colourOf(dialogTarget.ofType(MsgCommand)[0]), 0xFFFFFFFFu);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
