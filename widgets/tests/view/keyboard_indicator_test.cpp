// The keyboard-layout indicator: its text without a keyboard and with the made layout file, the
// Ctrl+Shift switch reaching it through the graphics layer, and its place on the root window.

#include "widgets/controls/keyboard_indicator.h"

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "appframe/tests/app_fixture.h"
#include "appframe/widget_creators.h"
#include "graphics/input_event.h"
#include "graphics/smart_keyboard.h"
#include "toolkit/app/app_core.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

GrEventCallback fixtureCallback = nullptr;

// The layout switch goes to the application as the event loop's callback hands it over; the
// fixture's own callback keeps painting the exposes.
void layoutChangesToApplication(GrInputEvent* event) {
  if (event->code == GrEventLayoutChanged)
    FXAppCore::current()->dispatchEvent(event);
  else if (fixtureCallback != nullptr)
    fixtureCallback(event);
}

std::u16string text(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

class KeyboardIndicatorTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ViewTest::SetUp();
    previousKeyboard = GrKeyboard::current;
    fixtureCallback = GrGetEventCallback();
    GrSetEventCallback(layoutChangesToApplication);
  }
  void TearDown() override {
    GrSetEventCallback(fixtureCallback);
    GrKeyboard::current = previousKeyboard;
    ViewTest::TearDown();
  }
  // The made layout file's keyboard as the process-wide one.
  void useMadeKeyboard() {
    ASSERT_TRUE(keyboard.loadLayouts("keyboard.kbd"));
    ASSERT_GT(keyboard.layoutCount(), 1);
    GrKeyboard::current = &keyboard;
  }
  // Ctrl down, Shift down, Shift up, Ctrl up, as the console sends the key bytes.
  void ctrlShift() {
    constexpr uint8_t kRelease = 0x80;
    GrInputEvent event;
    for (uint8_t keyByte : {29, 42, 42 | kRelease, 29 | kRelease})
      keyboard.translate(&event, keyByte);
  }
  static std::u16string tip() {
    return std::u16string(CatalogText(FXVKeyboardIndicator::TipTextSlot));
  }

  GrSmartKeyboard keyboard;
  GrKeyboard* previousKeyboard = nullptr;
};

TEST_F(KeyboardIndicatorTest, WithoutAKeyboardItReadsEN) {
  GrKeyboard::current = nullptr;
  auto* indicator = new FXVKeyboardIndicator(root(), 0);
  EXPECT_EQ(text(indicator->getText()), u"EN");
  EXPECT_FALSE(tip().empty());
  EXPECT_EQ(text(indicator->getTipText()), tip());
  EXPECT_EQ(indicator->getBackColor().getColor(), 0xffc00000u);
  EXPECT_EQ(indicator->getTextColor(), 0xffffffffu);
  delete indicator;

  // A keyboard without a layout is the same.
  GrKeyboard::current = &keyboard;
  indicator = new FXVKeyboardIndicator(root(), 0);
  EXPECT_EQ(text(indicator->getText()), u"EN");
  delete indicator;
}

TEST_F(KeyboardIndicatorTest, NamesTheLayoutAndFollowsCtrlShift) {
  useMadeKeyboard();
  auto* indicator = new FXVKeyboardIndicator(root(), FXVKeyboardIndicator::RootOptions);
  indicator->create();
  const std::u16string first = text(indicator->getText());
  EXPECT_EQ(first, u"US");
  ctrlShift();
  EXPECT_EQ(text(indicator->getText()), u"DE");
  EXPECT_EQ(text(indicator->getTipText()), tip());
  ctrlShift();
  EXPECT_EQ(text(indicator->getText()), first);
}

// The application makes it through its maker when the keyboard knows more than one layout.
class IndicatorInApplicationTest : public apptest::AppTest {
 protected:
  void TearDown() override {
    GrKeyboard::current = previous;
    AppTest::TearDown();
  }
  GrKeyboard* previous = GrKeyboard::current;
  GrSmartKeyboard keyboard;
};

TEST_F(IndicatorInApplicationTest, SitsInTheRootWindowsBottomRightCorner) {
  ASSERT_TRUE(keyboard.loadLayouts("keyboard.kbd"));
  GrKeyboard::current = &keyboard;
  fxvWidgetCreators().keyboardIndicator = FXVKeyboardIndicator::make;
  createApplication();
  FXRootWindow* root = application().getRootWindow();
  FXVKeyboardIndicator* indicator = nullptr;
  for (FXWindow* child = root->getFirst(); child != nullptr; child = child->getNext())
    if (auto* found = dynamic_cast<FXVKeyboardIndicator*>(child)) indicator = found;
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(text(indicator->getText()), u"US");
  EXPECT_EQ(indicator->getSelector(), uint32_t(FXVelmoraApp::IdKeyboardIndicator));
  EXPECT_TRUE(indicator->isShown());
  EXPECT_GT(indicator->getWidth(), 4);
  EXPECT_GT(indicator->getHeight(), 4);
  EXPECT_EQ(indicator->getX() + indicator->getWidth(), root->getWidth());
  EXPECT_EQ(indicator->getY() + indicator->getHeight(), root->getHeight());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
