// The application's makers of the message box and the password dialog, once this library has
// registered them: the messenger's question shows the real box, and the logon slot gives the real
// password dialog behind the application's prompt.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "appframe/messenger.h"
#include "appframe/widget_creators.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/text_field.h"
#include "widgets/dialogs/dialog_creators.h"
#include "widgets/dialogs/password_dialog.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::messageBox;
using msgtest::text16;

class CreatorsTest : public msgtest::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    registerDialogCreators(fxvWidgetCreators());
  }
};

TEST_F(CreatorsTest, TheMessengersQuestionShowsTheBoxAndTakesItsAnswer) {
  FXVMessenger messenger(&*app);
  FXVMessageBoxParams asked = request(3);
  bool real = false;
  script({[&](FXWindow& box) { real = dynamic_cast<FXVMessageBoxImpl*>(&box) != nullptr; },
          [](FXWindow& box) { mouseClick(messageBox(box).buttonFor(0x8)); }});
  EXPECT_EQ(messenger.show(7, asked), 0x8u);
  EXPECT_TRUE(real);
}

TEST_F(CreatorsTest, AQuestionClosedByTheMessengerAnswersZero) {
  FXVMessenger messenger(&*app);
  FXVMessageBoxParams asked = request(3);
  script({[&](FXWindow&) { messenger.cancelQuestion(7); }, [](FXWindow&) {}});
  EXPECT_EQ(messenger.show(7, asked), 0u);
}

TEST_F(CreatorsTest, TheLogonSlotMakesThePasswordDialog) {
  std::unique_ptr<FXVPasswordPrompt> prompt(fxvWidgetCreators().passwordDialog(
      owner, FXUnicodeString::fromUtf16(u"Logon"),
      FXUnicodeString::fromUtf16(u"Type the password of <b>share</b>."), 0x10320000));
  ASSERT_NE(prompt, nullptr);
  auto* dialog = dynamic_cast<FXVPasswordDialog*>(prompt->window());
  ASSERT_NE(dialog, nullptr);
  prompt->setUserName(FXUnicodeString::fromUtf16(u"admin"));
  bool passwordFocused = false;
  script({[&](FXWindow&) {
            passwordFocused = dialog->getPasswordField()->hasFocus();
            key('p');
            key('w');
          },
          [](FXWindow&) { key(msgtest::kReturn); }});
  EXPECT_EQ(prompt->execute(4), 1);
  EXPECT_TRUE(passwordFocused);
  EXPECT_EQ(text16(prompt->userName()), u"admin");
  EXPECT_EQ(text16(prompt->password()), u"pw");
  prompt->clearPassword();
  EXPECT_EQ(text16(prompt->password()), u"");
}

}  // namespace VELMORA_TEST_FILE
