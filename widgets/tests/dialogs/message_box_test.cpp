// The message box through the user's clicks and keys: its buttons, default button, answers, the
// remembered answer in the settings file, the countdowns and the width rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::findChild;
using msgtest::messageBox;
using msgtest::Step;

std::vector<uint32_t> rowFlags(FXVMessageBoxImpl& box) {
  std::vector<uint32_t> flags;
  for (FXWindow* child = box.getButtonRow()->getFirst(); child != nullptr;
       child = child->getNext())
    flags.push_back(child->getSelector() - FXVMessageBoxImpl::IdButtonBase);
  return flags;
}

uint32_t defaultFlag(FXVMessageBoxImpl& box) {
  for (FXWindow* child = box.getButtonRow()->getFirst(); child != nullptr;
       child = child->getNext())
    if (child->isDefault() && child->isInitial())
      return child->getSelector() - FXVMessageBoxImpl::IdButtonBase;
  return 0;
}

class MessageBoxTest : public msgtest::MessageTest {
 protected:
  Step clickButton(uint32_t flag) {
    return [flag](FXWindow& box) { click(messageBox(box).buttonFor(flag)); };
  }
  static Step mouseClickButton(uint32_t flag) {
    return [flag](FXWindow& box) { mouseClick(messageBox(box).buttonFor(flag)); };
  }
  static Step tick() {
    return [](FXWindow& box) { click(findChild(&box, "FXCheckButton")); };
  }
  static Step mouseTick() {
    return [](FXWindow& box) { mouseClick(findChild(&box, "FXCheckButton")); };
  }
};

struct RowCase {
  uint32_t kind;
  uint32_t buttons;
  std::vector<uint32_t> row;
  uint32_t defaultButton;
  // The last button is clicked with the mouse, else by its hot key (a row wider than the screen).
  bool mouse;
};

TEST_F(MessageBoxTest, RowOrderAndDefaultButtonFollowTheFlags) {
  const RowCase cases[] = {
      {3, 0, {0x4, 0x8}, 0x4, true},
      {3, 0x1000000c, {0x4, 0x8}, 0x8, true},
      {1, 0x50000001, {0x1}, 0, true},
      {4, 0x1ff, {0x1, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x8, 0x2}, 0x1, false},
      {2, 0x3e00, {0x200, 0x400, 0x800, 0x1000}, 0x200, true},
  };
  for (const RowCase& row : cases) {
    SCOPED_TRACE(row.buttons);
    FXVMessageBoxParams asked = request(row.kind, row.buttons);
    asked.buttonCaptions = FXUnicodeString::fromUtf16(u"&Keep\t&Drop\t&Merge\t&Split");
    std::vector<uint32_t> seen;
    uint32_t seenDefault = ~0u;
    const uint32_t last = row.row.back();
    const uint32_t answer = ask(asked, {[&](FXWindow& box) {
                                  seen = rowFlags(messageBox(box));
                                  seenDefault = defaultFlag(messageBox(box));
                                  const FXButton* button = messageBox(box).buttonFor(last);
                                  row.mouse ? mouseClick(button) : click(button);
                                }});
    EXPECT_EQ(seen, row.row);
    EXPECT_EQ(seenDefault, row.defaultButton);
    EXPECT_EQ(answer, last);
  }
}

TEST_F(MessageBoxTest, CustomButtonsTakeTheirTabSections) {
  FXVMessageBoxParams asked = request(2, 0x3e00);
  asked.buttonCaptions = FXUnicodeString::fromUtf16(u"&Keep\t&Drop\t&Merge\t&Split");
  std::vector<std::u16string> captions;
  const uint32_t answer = ask(asked, {[&](FXWindow& box) {
                                for (uint32_t flag : {0x200u, 0x400u, 0x800u, 0x1000u})
                                  captions.push_back(
                                      msgtest::text16(messageBox(box).buttonFor(flag)->getText()));
                              },
                              clickButton(0x800)});
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Keep", u"Drop", u"Merge", u"Split"}));
  EXPECT_EQ(answer, 0x800u);
}

struct AnswerCase {
  const char* what;
  uint32_t kind;
  uint32_t buttons;
  int keysym;
  uint32_t answer;
};

TEST_F(MessageBoxTest, KeysAnswer) {
  const AnswerCase cases[] = {
      {"Escape closes", 3, 0, msgtest::kEscape, 2},
      {"Return takes the default", 3, 0, msgtest::kReturn, 0x4},
      {"Return takes the chosen default", 3, 0x1000000c, msgtest::kReturn, 0x8},
      {"Escape on an error", 1, 0, msgtest::kEscape, 2},
  };
  for (const AnswerCase& row : cases) {
    SCOPED_TRACE(row.what);
    FXVMessageBoxParams asked = request(row.kind, row.buttons);
    const int keysym = row.keysym;
    EXPECT_EQ(ask(asked, {[keysym](FXWindow&) { key(keysym); }}), row.answer);
  }
}

TEST_F(MessageBoxTest, TickAndOkRemembersTheAnswerAndSuppressesTheNextBox) {
  FXVMessageBoxParams asked = request(12, 0x10000003);
  asked.settingKey = FXUnicodeString::fromUtf16(u"wipe_warning");
  const std::string before = settingsText();
  EXPECT_EQ(ask(asked, {mouseTick(), mouseClickButton(0x1)}), 0x2001u);
  const std::string after = settingsText();
  EXPECT_EQ(before.find("[DONTSHOW]"), std::string::npos);
  EXPECT_NE(after.find("[DONTSHOW]\nWIPE_WARNING=1\n"), std::string::npos) << after;

  script({clickButton(0x1)});
  EXPECT_EQ(showMessageBox(asked), 1u);
  EXPECT_EQ(boxScript.done.load(), 0u) << "the box was shown";
}

TEST_F(MessageBoxTest, TickWithAnotherButtonWritesNothing) {
  FXVMessageBoxParams asked = request(12, 0x10000003);
  asked.settingKey = FXUnicodeString::fromUtf16(u"wipe_warning");
  const std::string before = settingsText();
  EXPECT_EQ(ask(asked, {mouseTick(), mouseClickButton(0x2)}), 0x2002u);
  EXPECT_EQ(settingsText(), before);
}

TEST_F(MessageBoxTest, CheckBoxWithoutKindBitIsWrittenButNotHonoured) {
  FXVMessageBoxParams asked = request(1, 0x2001);
  asked.settingKey = FXUnicodeString::fromUtf16(u"notice");
  EXPECT_EQ(ask(asked, {tick(), clickButton(0x1)}), 0x2001u);
  EXPECT_NE(settingsText().find("[DONTSHOW]\nNOTICE=1\n"), std::string::npos);
  EXPECT_EQ(ask(asked, {clickButton(0x1)}), 0x1u);
  EXPECT_EQ(boxScript.done.load(), 1u);
}

TEST_F(MessageBoxTest, NoButtonCountdownIgnoresEscapeAndAnswersTwoAfterFifteenSeconds) {
  FXVMessageBoxParams asked = request(0x32);
  std::vector<Step> steps;
  steps.push_back([](FXWindow& box) {
    EXPECT_EQ(messageBox(box).getButtonRow(), nullptr);
    EXPECT_EQ(findChild(&box, "FXCheckButton"), nullptr);
    EXPECT_EQ(messageBox(box).secondsLeft(), 15);
    key(msgtest::kEscape);
  });
  for (int second = 1; second < 15; ++second)
    steps.push_back([second](FXWindow& box) {
      EXPECT_EQ(messageBox(box).secondsLeft(), 16 - second);
      advanceSeconds(1);
    });
  steps.push_back([](FXWindow& box) {
    EXPECT_EQ(messageBox(box).secondsLeft(), 1);
    key(msgtest::kEscape);
  });
  steps.push_back([](FXWindow& box) {
    EXPECT_EQ(messageBox(box).secondsLeft(), 1) << "Escape ended nothing";
    advanceSeconds(1);
  });
  EXPECT_EQ(ask(asked, std::move(steps)), 2u);
  EXPECT_EQ(boxScript.done.load(), 17u);
}

TEST_F(MessageBoxTest, CountdownWithButtonsStartsAtFifteenAndAButtonEndsIt) {
  FXVMessageBoxParams asked = request(0x14);
  std::u16string line;
  EXPECT_EQ(ask(asked, {[&](FXWindow& box) {
                          EXPECT_EQ(messageBox(box).secondsLeft(), 15);
                          advanceSeconds(1);
                        },
                        [&](FXWindow& box) {
                          line = msgtest::text16(messageBox(box).getCountdownLabel()->getText());
                        },
                        clickButton(0x1)}),
            1u);
  EXPECT_NE(line.find(u"14"), std::u16string::npos);
}

TEST_F(MessageBoxTest, WideBodyWrapsAtTheWidthLimit) {
  FXVMessageBoxParams asked = request(2);
  std::u16string body;
  for (int word = 0; word < 60; ++word) body += u"partition ";
  asked.text = FXUnicodeString::fromUtf16(body.c_str());
  int32_t width = 0;
  ask(asked, {[&](FXWindow& box) { width = box.getWidth(); }, clickButton(0x1)});
  EXPECT_EQ(width, 450);
}

TEST_F(MessageBoxTest, SixStockButtonsAreEightyWide) {
  FXVMessageBoxParams asked = request(4, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40);
  std::vector<int32_t> widths;
  ask(asked, {[&](FXWindow& box) {
                for (FXWindow* child = messageBox(box).getButtonRow()->getFirst();
                     child != nullptr; child = child->getNext())
                  widths.push_back(child->getWidth());
              },
              clickButton(0x1)});
  EXPECT_EQ(widths, std::vector<int32_t>(6, 80));
}

TEST_F(MessageBoxTest, ShortBodyKeepsItsNaturalWidth) {
  FXVMessageBoxParams asked = request(2);
  int32_t width = 0;
  ask(asked, {[&](FXWindow& box) { width = box.getWidth(); }, clickButton(0x1)});
  EXPECT_LT(width, 450);
  EXPECT_GT(width, 80);
}

struct PictureCase {
  const char* golden;
  uint32_t kind;
  uint32_t buttons;
  const char16_t* text;
};

// The pictures of a box: icon, body, check box and buttons as the user sees them.
TEST_F(MessageBoxTest, QuestionAndWarningBoxesLookRight) {
  const PictureCase cases[] = {
      {"message_box_question", 3, 0, u"Apply the <b>3</b> pending operations to disk 1?"},
      {"message_box_warning", 12, 0x10000003,
       u"Everything on partition <b>D:</b> will be lost.\nGo on?"},
  };
  for (const PictureCase& row : cases) {
    SCOPED_TRACE(row.golden);
    FXVMessageBoxParams asked = request(row.kind, row.buttons);
    asked.text = FXUnicodeString::fromUtf16(row.text);
    asked.settingKey = FXUnicodeString::fromUtf16(u"picture");
    const char* golden = row.golden;
    ask(asked, {[](FXWindow&) {},
                [golden](FXWindow& box) { EXPECT_TRUE(msgtest::boxMatchesGolden(box, golden)); },
                [](FXWindow&) { key(msgtest::kEscape); }});
  }
}

}  // namespace VELMORA_TEST_FILE
