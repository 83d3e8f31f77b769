// The spinners: limits and arrows, typed values applied by Return or an arrow, the step taken at
// the last update, 64-bit values, size texts and the read-only display.

#include "widgets/controls/spinner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "core/size_text.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "toolkit/controls/arrow_button.h"
#include "toolkit/controls/text_field.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

constexpr int kReturn = 0xFF0D;
constexpr int kBackSpace = 0xFF08;
constexpr int kEnd = 0xFF57;

// A target that keeps the spinner's changes and reads the whole value back as a listener would.
class ValueTarget : public wintest::RecordingTarget {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgChanged && spinner != nullptr) lastRead = spinner->getValue();
    return RecordingTarget::handleUnmapped(sender, selector, data);
  }
  FXVSpinner* spinner = nullptr;
  int64_t lastRead = 0;
};

std::u16string text(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

class SpinnerTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(Processor::InitSizeFormats());
    ViewTest::SetUp();
  }
  void TearDown() override {
    ViewTest::TearDown();
    Processor::FreeSizeFormats();
  }
  // A spinner of the range at the value, updated, shown and holding the keyboard focus.
  FXVSpinner* make(int64_t low, int64_t high, int64_t start, uint32_t options = 0) {
    makeTop(300, 100);
    spinner = new FXVSpinner(top, 10, &target, 7, options, 10, 10, 120, 24);
    target.spinner = spinner;
    spinner->setRange(low, high);
    spinner->setValue(start);
    spinner->updateFromTarget(0);
    showTop();
    spinner->handle(spinner, fxsel(MsgFocusSelf, 0), nullptr);
    target.received.clear();
    return spinner;
  }
  // Clears the field and types the text key by key.
  void type(const std::string& typed) {
    keyPress(kEnd);
    for (int i = 0; i < 24; ++i) keyPress(kBackSpace);
    for (char c : typed) typeKey(c);
  }
  // A key that types its character, as the keyboard reader delivers it.
  void typeKey(char c) {
    for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
      GrInputEvent record;
      record.code = code;
      record.keysym = c;
      record.characterCount = 1;
      record.firstCharacter = c;
      GrPostInputEvent(record);
      while (GrEventPending()) app->runOneEvent();
    }
    walk();
  }
  void pressReturn() {
    keyPress(kReturn);
    keyRelease(kReturn);
  }
  void refresh() {
    spinner->updateFromTarget(0);
    walk();
  }

  ValueTarget target;
  FXVSpinner* spinner = nullptr;
};

TEST_F(SpinnerTest, AtTheMaximumOnlyDownSteps) {
  make(0, 100, 100);
  EXPECT_TRUE(spinner->atMaximum());
  EXPECT_FALSE(spinner->getUpArrow()->isEnabled());
  keyPress(viewtest::kUp);
  EXPECT_EQ(spinner->getValue(), 100);
  keyPress(viewtest::kDown);
  EXPECT_EQ(spinner->getValue(), 99);
  // The Down key also reaches the target as a command with the key event.
  EXPECT_EQ(target.ofType(MsgCommand).size(), 1u);
  refresh();
  EXPECT_TRUE(spinner->getUpArrow()->isEnabled());
}

TEST_F(SpinnerTest, ReturnAppliesTheTypedValueClamped) {
  struct Case {
    int64_t low, high;
    std::string typed;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 100, "42", 42},
      {0, 100, "500", 100},
      {10, 100, "-5", 10},
      // Minimum above maximum: the maximum is applied first, then the minimum wins.
      {50, 10, "30", 50},
      // An empty text stands for the minimum.
      {7, 100, "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    make(c.low, c.high, c.low);
    type(c.typed);
    pressReturn();
    EXPECT_EQ(spinner->getValue(), c.expected);
    delete top;
    top = nullptr;
  }
}

TEST_F(SpinnerTest, AnArrowAppliesTheTypedTextFirst) {
  make(0, 1000, 0);
  type("40");
  ASSERT_EQ(text(spinner->getTextField()->getText()), u"40");
  const FXArrowButton* up = spinner->getUpArrow();
  pressAt(up, up->getWidth() / 2, up->getHeight() / 2);
  releaseAt(up, up->getWidth() / 2, up->getHeight() / 2);
  EXPECT_EQ(spinner->getValue(), 41);
}

TEST_F(SpinnerTest, TheStepIsAHundredthOfTheValueAtTheLastUpdate) {
  make(0, 100000, 1000);
  keyPress(viewtest::kUp);
  EXPECT_EQ(spinner->getValue(), 1010);
  // No update yet: the step stays.
  keyPress(viewtest::kUp);
  EXPECT_EQ(spinner->getValue(), 1020);
  spinner->setValue(50);
  refresh();
  keyPress(viewtest::kUp);
  EXPECT_EQ(spinner->getValue(), 51);
}

TEST_F(SpinnerTest, ValuesAboveThirtyTwoBitsReachTheTarget) {
  make(0, INT64_MAX, 0);
  type("5000000000");
  pressReturn();
  EXPECT_EQ(spinner->getValue(), 5'000'000'000);
  EXPECT_EQ(target.lastRead, 5'000'000'000);
  const auto changed = target.ofType(MsgChanged);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(int32_t(reinterpret_cast<intptr_t>(changed.back().data)), int32_t(705032704));
  refresh();
  EXPECT_EQ(text(spinner->getTextField()->getText()), u"5000000000");
}

TEST_F(SpinnerTest, SizeModeReadsTextsInTheUnitShownLast) {
  constexpr int64_t kGiB = int64_t(1) << 30;
  make(0, INT64_MAX, kGiB + kGiB / 2, SpinnerSizeMode);
  const FXUnicodeString shown = spinner->getTextField()->getText();
  EXPECT_EQ(text(shown), text(FXUnicodeString::fromUnicodeString(
                             Processor::FormatSize(double(kGiB + kGiB / 2), 3, 1))));
  EXPECT_EQ(spinner->getSizeUnit(), 3);
  EXPECT_EQ(spinner->parseText(shown), kGiB + kGiB / 2);
  type("2");
  pressReturn();
  EXPECT_EQ(spinner->getValue(), 2 * kGiB);
  EXPECT_EQ(spinner->parseText(FXUnicodeString::fromUnicodeString(
                Processor::FormatSize(512.0 * 1024 * 1024, 2, 0))),
            512 * 1024 * 1024);
}

TEST_F(SpinnerTest, NoArrowsMakesAReadOnlyDisplay) {
  make(0, 100, 100, SpinnerNoArrows);
  // The fixture shows every window of the tree; the spinner's layout hides the arrows again.
  spinner->layout();
  EXPECT_FALSE(spinner->getTextField()->canEdit());
  EXPECT_FALSE(spinner->getUpArrow()->isShown());
  EXPECT_FALSE(spinner->atMaximum());
  EXPECT_EQ(spinner->getDefaultWidth(), spinner->getTextField()->getDefaultWidth());
  EXPECT_EQ(spinner->getTextField()->getWidth(), spinner->getWidth());
}

}  // namespace VELMORA_TEST_FILE
