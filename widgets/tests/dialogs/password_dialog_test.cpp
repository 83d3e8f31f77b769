// The password dialog: its rows by option bits, where the focus goes, the check of a new password
// typed twice, and the answers of Escape and OK.

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "toolkit/controls/text_field.h"
#include "widgets/dialogs/password_dialog.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::findChild;
using msgtest::Step;
using msgtest::text16;

class PasswordDialogTest : public msgtest::MessageTest {
 protected:
  FXVPasswordDialog* dialog(uint32_t options) {
    return new FXVPasswordDialog(owner, FXUnicodeString::fromUtf16(u"Logon"),
                                 FXUnicodeString::fromUtf16(u"Type your password."), options);
  }
  int32_t run(FXVPasswordDialog* shown, std::vector<Step> steps) {
    script(std::move(steps));
    return shown->execute(4);
  }
  static FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }
};

TEST_F(PasswordDialogTest, UserRowTakesTheFocusUntilANameIsGiven) {
  FXVPasswordDialog* shown = dialog(0x10320000);
  ASSERT_NE(shown->getUserField(), nullptr);
  ASSERT_NE(shown->getPasswordField(), nullptr);
  EXPECT_EQ(shown->getNewField(), nullptr);
  EXPECT_EQ(shown->getConfirmField(), nullptr);
  EXPECT_EQ(shown->getPasswordField()->getOptions() & 0x801401u, 0x801401u);
  bool userFocused = false;
  bool passwordFocused = false;
  const int32_t answer = run(shown, {[&](FXWindow&) {
                                       userFocused = shown->getUserField()->hasFocus();
                                       shown->setUserName(text(u"admin"));
                                     },
                                     [&](FXWindow&) {
                                       passwordFocused = shown->getPasswordField()->hasFocus();
                                       key('s');
                                       key('3');
                                     },
                                     [](FXWindow&) { key(msgtest::kReturn); }});
  EXPECT_TRUE(userFocused);
  EXPECT_TRUE(passwordFocused);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(text16(shown->getUserName()), u"admin");
  EXPECT_EQ(text16(shown->getPassword()), u"s3");
  delete shown;
}

TEST_F(PasswordDialogTest, EscapeAnswersZero) {
  FXVPasswordDialog* shown = dialog(0x10320000);
  EXPECT_EQ(run(shown, {[](FXWindow&) { key(msgtest::kEscape); }}), 0);
  delete shown;
}

TEST_F(PasswordDialogTest, DifferentNewPasswordsAreRefusedAndEqualOnesAccepted) {
  FXVPasswordDialog* shown = dialog(0x60000000);
  EXPECT_EQ(shown->getUserField(), nullptr);
  EXPECT_EQ(shown->getPasswordField(), nullptr);
  EXPECT_TRUE(shown->getPassword().empty()) << "no password field reads as empty";
  EXPECT_TRUE(shown->getUserName().empty());
  std::u16string complaint;
  const int32_t answer = run(
      shown, {[&](FXWindow&) {
                shown->getNewField()->setText(text(u"alpha"));
                shown->getConfirmField()->setText(text(u"alpho"));
                key(msgtest::kReturn);
              },
              [&](FXWindow& box) {
                complaint = msgtest::messageBox(box).getTitle().empty() ? u"untitled" : u"shown";
                key(msgtest::kEscape);
              },
              [&](FXWindow& top) {
                EXPECT_EQ(&top, shown) << "the dialog stays after the error";
                EXPECT_EQ(text16(shown->getNewPassword()), u"alpha");
                shown->getNewField()->setText(text(u""));
                shown->getConfirmField()->setText(text(u""));
                key(msgtest::kReturn);
              }});
  EXPECT_EQ(complaint, u"shown");
  EXPECT_EQ(answer, 1) << "two empty passwords agree";
  delete shown;
}

}  // namespace VELMORA_TEST_FILE
