// Radio buttons: grouping under a group box (and none in a plain frame), the keys that check one,
// and presses that are taken back.

#include "toolkit/controls/radio_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/layout/group_box.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

constexpr uint32_t kFixedSize = LayoutKeepWidth | LayoutKeepHeight;

class RadioButtonTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
  }
  // Three radio buttons under `parent`, messages 1, 2 and 3 to the one target, the first checked.
  void addThree(FXComposite* parent) {
    for (uint32_t id = 1; id <= 3; ++id) {
      radios.push_back(new FXRadioButton(parent, FXUnicodeString::fromUtf16(u"Choice"), &target, id,
                                         kFixedSize, 0, 0, 80, 18, 1, 1, 1, 1));
    }
    radios[0]->setCheck(CheckOn);
  }
  // The commands in the order they came, as (message, value).
  std::vector<std::pair<uint32_t, intptr_t>> sent() const {
    std::vector<std::pair<uint32_t, intptr_t>> result;
    for (const wintest::Received& record : target.ofType(MsgCommand))
      result.emplace_back(record.identifier, reinterpret_cast<intptr_t>(record.data));
    return result;
  }
  std::vector<uint8_t> checks() const {
    std::vector<uint8_t> result;
    for (const FXRadioButton* radio : radios) result.push_back(radio->getCheck());
    return result;
  }

  wintest::RecordingTarget target;
  std::vector<FXRadioButton*> radios;
};

TEST_F(RadioButtonTest, InAGroupBoxTheCheckedOneIsUncheckedBeforeTheClickedOneReports) {
  auto* group =
      new FXGroupBox(top, FXUnicodeString(), FrameOutline, 0, 0, 200, 100, 2, 2, 2, 2, 2, 2);
  addThree(group);
  showShell();
  click(radios[2]);
  EXPECT_EQ(checks(), (std::vector<uint8_t>{0, 0, 1}));
  const std::vector<std::pair<uint32_t, intptr_t>> expected = {{1, 0}, {3, 1}};
  EXPECT_EQ(sent(), expected);
}

TEST_F(RadioButtonTest, InAPlainFrameNoneUnchecksItsSiblings) {
  auto* frame = new FXVerticalFrame(top, 0, 0, 0, 200, 100, 2, 2, 2, 2, 2, 2);
  addThree(frame);
  showShell();
  click(radios[1]);
  click(radios[2]);
  EXPECT_EQ(checks(), (std::vector<uint8_t>{1, 1, 1}));
  const std::vector<std::pair<uint32_t, intptr_t>> expected = {{2, 1}, {3, 1}};
  EXPECT_EQ(sent(), expected);
}

TEST_F(RadioButtonTest, TheHotKeyChecksAndGroupsLikeAClick) {
  auto* group = new FXGroupBox(top, FXUnicodeString(), 0, 0, 0, 200, 100, 2, 2, 2, 2, 2, 2);
  addThree(group);
  radios[1]->setText(FXUnicodeString::fromUtf16(u"&Two"));
  showShell();
  tap('t', controlstest::kAltModifier);
  EXPECT_EQ(checks(), (std::vector<uint8_t>{0, 1, 0}));
  const std::vector<std::pair<uint32_t, intptr_t>> expected = {{1, 0}, {2, 1}};
  EXPECT_EQ(sent(), expected);
}

TEST_F(RadioButtonTest, ClickingTheCheckedOneSendsNothing) {
  auto* group = new FXGroupBox(top, FXUnicodeString(), 0, 0, 0, 200, 100, 2, 2, 2, 2, 2, 2);
  addThree(group);
  showShell();
  click(radios[0]);
  EXPECT_EQ(checks(), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(RadioButtonTest, PressLeaveAndReleaseOutsideTakesThePressBack) {
  auto* group = new FXGroupBox(top, FXUnicodeString(), 0, 0, 0, 200, 100, 2, 2, 2, 2, 2, 2);
  addThree(group);
  showShell();
  pressAt(radios[1], 4, 4);
  EXPECT_EQ(radios[1]->getCheck(), CheckOn);
  moveTo(radios[1], 150, 4);
  EXPECT_EQ(radios[1]->getCheck(), CheckOff);
  releaseAt(radios[1], 150, 4);
  EXPECT_EQ(checks(), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_TRUE(sent().empty());
}

struct KeyCase {
  const char* name;
  uint32_t keysym;
  int modifiers;
  bool checks;
};

class RadioButtonKeys : public RadioButtonTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RadioButtonKeys, CheckTheFocusedButtonOrNot) {
  auto* radio = new FXRadioButton(top, FXUnicodeString::fromUtf16(u"One"), &target, 4, 0, 10, 10,
                                  80, 18, 1, 1, 1, 1);
  showShell();
  radio->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  ASSERT_TRUE(radio->hasFocus());
  tap(GetParam().keysym, GetParam().modifiers);
  EXPECT_EQ(radio->getCheck(), GetParam().checks ? CheckOn : CheckOff);
  EXPECT_EQ(sent().size(), GetParam().checks ? 1u : 0u);
}

const KeyCase kKeys[] = {
    {"Enter", 0xFF0D, 0, true},
    {"KeypadEnter", 0xFF8D, 0, false},
    {"Space", 0x20, 0, true},
    {"KeypadSpace", 0xFF80, 0, true},
    {"AltSpace", 0x20, controlstest::kAltModifier, false},
    {"Letter", 'x', 0, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, RadioButtonKeys, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RadioButtonTest, TheGroupNoticeUnchecksOnlyACheckedButtonAndAnswersWithItsTarget) {
  auto* radio = new FXRadioButton(top, FXUnicodeString(), &target, 9, 0, 0, 0, 20, 20, 0, 0, 0, 0);
  EXPECT_EQ(radio->handle(nullptr, fxsel(MsgUncheckRadio, 0), nullptr), 0);
  radio->setCheck(CheckUnknown);
  target.answer = 1;
  EXPECT_EQ(radio->handle(nullptr, fxsel(MsgUncheckRadio, 0), nullptr), 1);
  EXPECT_EQ(radio->getCheck(), CheckOff);
  EXPECT_EQ(sent(), (std::vector<std::pair<uint32_t, intptr_t>>{{9, 0}}));
  EXPECT_STREQ(radio->getClassName(), "FXRadioButton");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
