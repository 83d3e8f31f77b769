// The password page in a wizard on the memory screen: the user types through the input queue and
// presses Next; refusals come through the message-box hook. The wizard's string receives only an
// accepted password, never a refused one, and no password reaches the log or the settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/message_box_params.h"
#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "appframe/widget_creators.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"
#include "core/log.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "wizards/archive/password_page.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

constexpr int kTab = 0xFF09;
constexpr uint32_t kConfirm = 0;
constexpr uint32_t kSingle = 1;
constexpr uint32_t kSingleSecond = 3;

std::u16string text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

// What the log was given while a test ran, both channels as UTF-16.
std::vector<std::u16string> logged;

void keep16(int32_t, uint16_t, uint16_t, const char16_t* text, intptr_t, intptr_t) {
  if (text != nullptr) logged.emplace_back(text);
}

void keep8(int32_t, uint16_t, uint16_t, const char* text, intptr_t, intptr_t) {
  if (text != nullptr)
    logged.emplace_back(std::u16string(text, text + std::char_traits<char>::length(text)));
}

struct Box {
  uint32_t kind;
  std::u16string text;
  FXWindow* parent;
};

class PasswordPageTest : public wizardtest::WizardPagesTest {
 protected:
  void SetUp() override {
    WizardPagesTest::SetUp();
    previousMaker = fxvWidgetCreators().messageBox;
    fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& request) {
      boxes.push_back({request.kind, text16(request.text), request.parent});
      return uint32_t(1);
    };
    logged.clear();
    previousLevel = Processor::GetLogLevel();
    Processor::SetLogLevel(Processor::kLogDebug);
    Processor::AddLogCallback(keep8);
    Processor::AddLogCallback16(keep16);
  }
  void TearDown() override {
    Processor::RemoveLogCallback16(keep16);
    Processor::RemoveLogCallback(keep8);
    Processor::SetLogLevel(previousLevel);
    fxvWidgetCreators().messageBox = previousMaker;
    WizardPagesTest::TearDown();
  }

  // Page 0 the password page over `password`, page 1 an empty choice page; shown on page 0.
  void showWizard(uint32_t flags, bool withData = true) {
    auto* made = new wizardtest::NoticeWizard(owner);
    FXVWizardItemInfo page;
    page.id = 0;
    page.caption = Text(u"Password");
    if (withData && flags == kSingleSecond)
      // The framework's plain form of the same user data.
      page.setUserData(&password, intptr_t(flags), &FXVPasswordPage::classSlot);
    else if (withData)
      FXVPasswordPage::declare(page, &password, flags);
    else
      page.replaceUserData(nullptr, &FXVPasswordPage::classSlot);
    made->appendPage(page);
    FXVWizardItemInfo last;
    last.id = 1;
    made->appendPage(last);
    start(made);
  }
  FXVPasswordPage* page() { return dynamic_cast<FXVPasswordPage*>(wizard->currentPage()); }
  // The user's keys into the focused field.
  void type(const std::string& text) {
    for (char unit : text) key(unit);
    turn();
  }
  void next() { clickAndTurn(wizard->getNextButton()); }
  void back() { clickAndTurn(wizard->getBackButton()); }

  FXUnicodeString password;
  std::vector<Box> boxes;
  std::function<uint32_t(const FXVMessageBoxParams&)> previousMaker;
  int32_t previousLevel = 0;
};

// Confirmation mode: what the user types in the two fields, whether Next goes on, and the box.
TEST_F(PasswordPageTest, TheConfirmationCases) {
  struct Case {
    const char* name;
    std::string typed;
    std::string confirmed;
    bool accepted;
  };
  const Case cases[] = {
      {"both empty", "", "", true},
      {"confirmation empty", "abc", "", false},
      {"confirmation differs", "abc", "abd", false},
      {"confirmation differs in case", "abc", "ABC", false},
      {"the same in both", "abc", "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    password = Text(u"");
    boxes.clear();
    showWizard(kConfirm);
    ASSERT_NE(page(), nullptr);
    ASSERT_NE(page()->getConfirmField(), nullptr);
    EXPECT_TRUE(page()->getPasswordField()->hasFocus());
    type(c.typed);
    key(kTab);
    type(c.confirmed);
    EXPECT_EQ(text16(page()->getConfirmField()->getText()),
              std::u16string(c.confirmed.begin(), c.confirmed.end()));
    next();
    if (c.accepted) {
      EXPECT_EQ(wizard->getCurrentPageId(), 1);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(text16(password), std::u16string(c.typed.begin(), c.typed.end()));
    } else {
      ASSERT_EQ(wizard->getCurrentPageId(), 0);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].kind, 1u);
      EXPECT_EQ(boxes[0].text, text16(fxcataloguetext(830)));
      EXPECT_EQ(boxes[0].parent, page()->getPageWindow());
      // Nothing stored; the texts selected for retyping, the password field focused.
      EXPECT_EQ(text16(password), u"");
      FXTextField* field = page()->getPasswordField();
      EXPECT_TRUE(field->hasFocus());
      EXPECT_EQ(field->getAnchorPos(), 0);
      EXPECT_EQ(field->getCursorPos(), int32_t(c.typed.size()));
      EXPECT_EQ(page()->getConfirmField()->getCursorPos(), int32_t(c.confirmed.size()));
    }
    delete wizard;
    wizard = nullptr;
  }
}

// A confirmed password is shown again, in both fields, when the user comes back to the page.
TEST_F(PasswordPageTest, GoingBackShowsTheAcceptedPasswordConfirmed) {
  showWizard(kConfirm);
  type("pw");
  key(kTab);
  type("pw");
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 1);
  back();
  ASSERT_EQ(wizard->getCurrentPageId(), 0);
  EXPECT_EQ(text16(page()->getPasswordField()->getText()), u"pw");
  EXPECT_EQ(text16(page()->getConfirmField()->getText()), u"pw");
  EXPECT_TRUE(page()->getPasswordField()->hasFocus());
  // Next again without a change stores the same password.
  next();
  EXPECT_EQ(wizard->getCurrentPageId(), 1);
  EXPECT_EQ(text16(password), u"pw");
}

// Single entry: no confirmation field, and the base rule takes any text, the empty one too.
TEST_F(PasswordPageTest, SingleEntryTakesAnyText) {
  for (uint32_t flags : {kSingle, kSingleSecond}) {
    for (const std::string typed : {"", "x y", "pw"}) {
      SCOPED_TRACE(typed + " " + std::to_string(flags));
      password = Text(u"old");
      showWizard(flags);
      ASSERT_NE(page(), nullptr);
      EXPECT_EQ(page()->getConfirmField(), nullptr);
      EXPECT_EQ(page()->getFlags(), flags);
      // The stored password is shown; the user replaces it.
      EXPECT_EQ(text16(page()->getPasswordField()->getText()), u"old");
      page()->getPasswordField()->setText(Text(u""));
      type(typed);
      next();
      EXPECT_EQ(wizard->getCurrentPageId(), 1);
      EXPECT_EQ(text16(password), std::u16string(typed.begin(), typed.end()));
      EXPECT_TRUE(boxes.empty());
      delete wizard;
      wizard = nullptr;
    }
  }
}

// A page whose descriptor gave it no string lets Next pass and stores nothing.
TEST_F(PasswordPageTest, WithoutTheWizardsStringNextPasses) {
  showWizard(kConfirm, false);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->getPasswordText(), nullptr);
  type("abc");
  next();
  EXPECT_EQ(wizard->getCurrentPageId(), 1);
  EXPECT_TRUE(boxes.empty());
}

// The archive jobs take at most 256 bytes of UTF-8 and refuse more: the page refuses a longer
// password with a message in both modes, so that what is created can be checked. The limit
// counts bytes, not characters.
TEST_F(PasswordPageTest, APasswordOver256BytesOfUtf8IsRefused) {
  const std::u16string eAcute(128, u'\u00E9');  // 2 bytes each: 256
  const std::u16string smiley = u"\U0001F600";  // 4 bytes
  std::u16string smileys;
  for (int i = 0; i < 64; ++i) smileys += smiley;  // 256 bytes, 128 units
  struct Case {
    const char* name;
    std::u16string text;
    bool accepted;
  };
  const Case cases[] = {
      {"256 ASCII", std::u16string(256, u'p'), true},
      {"257 ASCII", std::u16string(257, u'p'), false},
      {"128 two-byte", eAcute, true},
      {"one more byte", u"a" + eAcute, false},
      {"64 four-byte", smileys, true},
      {"65 four-byte", smileys + smiley, false},
  };
  const MessageArg limit(256u);
  const std::u16string refusal = text16(formatMessage(fxcataloguetext(841), &limit, 1));
  ASSERT_NE(refusal.find(u"256"), std::u16string::npos);
  for (uint32_t flags : {kConfirm, kSingle}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (flags == kSingle ? " single" : " confirmed"));
      password = Text(u"");
      boxes.clear();
      showWizard(flags);
      const FXUnicodeString typed =
          FXUnicodeString::fromUtf16N(c.text.data(), int32_t(c.text.size()));
      page()->getPasswordField()->setText(typed);
      if (page()->getConfirmField() != nullptr) page()->getConfirmField()->setText(typed);
      next();
      EXPECT_EQ(wizard->getCurrentPageId(), c.accepted ? 1 : 0);
      if (c.accepted) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(text16(password), c.text);
      } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, 1u);
        EXPECT_EQ(boxes[0].text, refusal);
        EXPECT_EQ(text16(password), u"");
        EXPECT_TRUE(page()->getPasswordField()->hasFocus());
      }
      delete wizard;
      wizard = nullptr;
    }
  }
}

// Neither an accepted nor a refused password reaches the log or the settings file.
TEST_F(PasswordPageTest, NoPasswordReachesTheLogOrTheSettings) {
  showWizard(kConfirm);
  type("Refused-7q");
  key(kTab);
  type("Refused-7Q");
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 0);
  page()->getPasswordField()->setText(Text(u""));
  page()->getConfirmField()->setText(Text(u""));
  type("Kept-9z");
  key(kTab);
  type("Kept-9z");
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 1);
  EXPECT_EQ(text16(password), u"Kept-9z");
  back();
  delete wizard;
  wizard = nullptr;
  const std::string settings = settingsText();
  for (const char* secret : {"Refused-7", "Kept-9z"}) {
    EXPECT_EQ(settings.find(secret), std::string::npos) << secret;
    const std::u16string secret16(secret, secret + std::char_traits<char>::length(secret));
    for (const std::u16string& line : logged)
      EXPECT_EQ(line.find(secret16), std::u16string::npos) << secret;
  }
}

}  // namespace VELMORA_TEST_FILE
