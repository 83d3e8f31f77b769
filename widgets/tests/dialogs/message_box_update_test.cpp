// The one-button sibling of the message box: its single close button, Escape, its own check box
// remembered whatever the answer, and the remembered answer that keeps it hidden.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "toolkit/controls/button.h"
#include "toolkit/layout/packer.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::findChild;
using msgtest::Step;

FXButton* onlyButton(FXWindow& box) {
  return dynamic_cast<FXButton*>(findChild(&box, "FXButton"));
}

class UpdateBoxTest : public msgtest::MessageTest {
 protected:
  FXVUpdateMessageBoxParams updateRequest(const char16_t* key, bool offerCheck) {
    FXVUpdateMessageBoxParams made;
    made.parent = owner;
    made.text = FXUnicodeString::fromUtf16(u"A <b>newer</b> version is ready.");
    made.caption = FXUnicodeString::fromUtf16(u"Update");
    made.dontShowKey = FXUnicodeString::fromUtf16(key);
    made.offerCheck = offerCheck;
    return made;
  }
  int32_t askUpdate(FXVUpdateMessageBoxParams& request, std::vector<Step> steps) {
    script(std::move(steps));
    return showUpdateMessageBox(request);
  }
  static Step mouseTick() {
    return [](FXWindow& box) { mouseClick(findChild(&box, "FXCheckButton")); };
  }
  static Step mouseClickButton() {
    return [](FXWindow& box) { mouseClick(onlyButton(box)); };
  }
};

TEST_F(UpdateBoxTest, OneCloseButtonEightyWideUnderTheCaption) {
  FXVUpdateMessageBoxParams asked = updateRequest(u"", false);
  std::u16string title;
  std::u16string caption;
  int32_t buttonWidth = 0;
  const int32_t answer = askUpdate(asked, {[&](FXWindow& box) {
                                     title = msgtest::text16(
                                         static_cast<FXTopWindow&>(box).getTitle());
                                     EXPECT_EQ(findChild(&box, "FXCheckButton"), nullptr);
                                     FXButton* button = onlyButton(box);
                                     ASSERT_NE(button, nullptr);
                                     EXPECT_EQ(button->getNext(), nullptr) << "a second button";
                                     EXPECT_EQ(button->getSelector(), 72u);
                                     caption = msgtest::text16(button->getText());
                                     buttonWidth = button->getWidth();
                                   },
                                   mouseClickButton()});
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(title, u"Update");
  std::u16string stock = msgtest::text16(stockButtonCaption(0x2));
  std::erase(stock, u'&');
  EXPECT_EQ(caption, stock);
  EXPECT_EQ(buttonWidth, MessageBoxButtonWidth);
}

struct UpdateCase {
  const char* what;
  bool offerCheck;
  bool ticked;
  bool escape;
  int32_t answer;
  bool remembered;
};

TEST_F(UpdateBoxTest, TheTickIsRememberedWhateverTheAnswer) {
  const UpdateCase cases[] = {
      {"button, not ticked", true, false, false, 2, false},
      {"Escape, not ticked", true, false, true, 0, false},
      {"button, ticked", true, true, false, 2, true},
      {"Escape, ticked", true, true, true, 0, true},
  };
  int round = 0;
  for (const UpdateCase& row : cases) {
    SCOPED_TRACE(row.what);
    const std::u16string name = u"update_" + std::u16string(1, char16_t(u'a' + round++));
    FXVUpdateMessageBoxParams asked = updateRequest(name.c_str(), row.offerCheck);
    std::vector<Step> steps;
    if (row.ticked) steps.push_back(mouseTick());
    steps.push_back(row.escape ? Step([](FXWindow&) { key(msgtest::kEscape); })
                               : mouseClickButton());
    EXPECT_EQ(askUpdate(asked, std::move(steps)), row.answer);
    std::string entry = "\n" + std::string(name.begin(), name.end()) + "=1\n";
    for (char& letter : entry) letter = char(std::toupper(letter));
    EXPECT_EQ(settingsText().find(entry) != std::string::npos, row.remembered) << settingsText();
  }
}

TEST_F(UpdateBoxTest, ARememberedKeyAnswersTwoUnshown) {
  FXVUpdateMessageBoxParams asked = updateRequest(u"update_seen", true);
  EXPECT_EQ(askUpdate(asked, {mouseTick(), mouseClickButton()}), 2);
  EXPECT_NE(settingsText().find("[DONTSHOW]\nUPDATE_SEEN=1\n"), std::string::npos);

  script({mouseClickButton()});
  EXPECT_EQ(showUpdateMessageBox(asked), 2);
  EXPECT_EQ(boxScript.done.load(), 0u) << "the box was shown";
}

TEST_F(UpdateBoxTest, AnEmptyKeyRemembersNothing) {
  FXVUpdateMessageBoxParams asked = updateRequest(u"", true);
  const std::string before = settingsText();
  EXPECT_EQ(askUpdate(asked, {mouseTick(), mouseClickButton()}), 2);
  EXPECT_EQ(settingsText(), before);
  EXPECT_EQ(askUpdate(asked, {mouseClickButton()}), 2);
  EXPECT_EQ(boxScript.done.load(), 1u) << "the box was not shown again";
}

}  // namespace VELMORA_TEST_FILE
