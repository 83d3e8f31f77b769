// The choice page over a wizard of three choice descriptors: the widgets built from the items
// (free subitem numbers, message ids, the frame of the page, the focus), the user's clicks
// carried into the wizard's variables and to the wizard, the description that follows the radio
// group, the page rebuilt from the variables after Back, and the answers for ids of no item.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_choose_page.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {

using wizardtest::NoticeWizard;
using wizardtest::Text;

// Radios 1 and 2, then X, Y and Z numbered by the page; the help of each names it.
constexpr const char16_t* kRadioCaptions[] = {u"One", u"Two", u"&X", u"&Y", u"&Z"};
constexpr int32_t kRadioIndexes[] = {1, 2, -1, -1, -1};

class ChoosePageTest : public wizardtest::WizardPagesTest {
 protected:
  // Page 0: the radio group over `mode` and, in a second item, its description; page 1 (plain
  // vertical frame): a check over `checked`; page 2: no items.
  void SetUp() override {
    WizardPagesTest::SetUp();
    recording = new NoticeWizard(owner);
    wizard = recording;
    FXVWizardItemInfo first;
    first.id = 0;
    first.caption = Text(u"Choose a mode");
    radios = new FXVWizardChooseItem(nullptr, &mode, Text(u"Mode"));
    for (size_t n = 0; n < std::size(kRadioCaptions); ++n) {
      const std::u16string help = std::u16string(u"Help ") + kRadioCaptions[n];
      radios->appendChild(new FXVWizardRadio(kRadioIndexes[n], Text(kRadioCaptions[n]),
                                             Text(help.c_str()), 0, nullptr));
    }
    auto* described = new FXVWizardChooseItem(radios, &mode, FXUnicodeString());
    described->appendChild(new FXVWizardDescription(radios, &mode, 0));
    first.items = radios;
    recording->appendPage(first);
    FXVWizardItemInfo second;
    second.id = 1;
    second.flags = FXVWizardItemInfo::FlagPlainItemFrame;
    auto* checkItem = new FXVWizardChooseItem(nullptr, nullptr, FXUnicodeString());
    checkItem->appendChild(new FXVWizardCheck(1, Text(u"&Verify"), FXUnicodeString(), 0, &checked));
    second.items = checkItem;
    recording->appendPage(second);
    FXVWizardItemInfo third;
    third.id = 2;
    recording->appendPage(third);
  }

  FXWindow* radio(int32_t position) {
    FXVWizardBaseSubitem* sub = radios->firstSubitem;
    while (position-- > 0) sub = sub->next;
    return sub->widget;
  }
  FXVWizardBaseSubitem* description() { return radios->next->firstSubitem; }
  std::u16string descriptionText() {
    FXWindow* widget = description()->widget;
    auto* view = dynamic_cast<FXVTextView*>(widget);
    if (view == nullptr) view = static_cast<FXVTextView*>(msgtest::findChild(widget, "FXVTextView"));
    return msgtest::text16(view->getLayout()->getText());
  }
  FXVWizardChoosePage* page() { return dynamic_cast<FXVWizardChoosePage*>(wizard->currentPage()); }
  const char* topFrameClass() { return page()->getPageWindow()->getFirst()->getClassName(); }
  void next() { clickAndTurn(wizard->getNextButton()); }
  void back() { clickAndTurn(wizard->getBackButton()); }

  int32_t mode = 46;
  int32_t checked = 0;
  NoticeWizard* recording = nullptr;
  FXVWizardBaseItem* radios = nullptr;
};

TEST_F(ChoosePageTest, BuildsItsWidgetsFromTheItems) {
  start(wizard);
  ASSERT_NE(page(), nullptr);
  // Free radios are numbered down from 49 less the largest index given, in list order.
  std::vector<int32_t> indexes;
  for (FXVWizardBaseSubitem* sub = radios->firstSubitem; sub != nullptr; sub = sub->next)
    indexes.push_back(sub->index);
  EXPECT_EQ(indexes, (std::vector<int32_t>{1, 2, 47, 46, 45}));
  // Each widget's message id names its item and subitem; the description sits in item 1.
  for (FXVWizardBaseSubitem* sub = radios->firstSubitem; sub != nullptr; sub = sub->next)
    EXPECT_EQ(sub->widget->getSelector(), uint32_t(10000 + (sub->index << 8)));
  EXPECT_EQ(description()->index, 49);
  EXPECT_EQ(description()->widget->getSelector(), uint32_t(10000 + (49 << 8 | 1)));
  // The variable's radio is checked, takes the focus first, and the description is its help.
  EXPECT_TRUE(radio(3)->isInitial());
  for (int32_t n = 0; n < 5; ++n)
    EXPECT_EQ(static_cast<FXRadioButton*>(radio(n))->getCheck(), n == 3 ? 1 : 0) << n;
  EXPECT_EQ(descriptionText(), u"Help &Y");
  // A variable changed by the wizard itself shows once the wizard tells the page.
  mode = 1;
  wizard->notifyPageChange();
  EXPECT_EQ(static_cast<FXRadioButton*>(radio(0))->getCheck(), 1);
  EXPECT_EQ(static_cast<FXRadioButton*>(radio(3))->getCheck(), 0);
  EXPECT_EQ(descriptionText(), u"Help One");
  // A matrix holds the items, unless the descriptor asks for a plain vertical frame.
  EXPECT_STREQ(topFrameClass(), "FXMatrix");
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 1);
  EXPECT_STREQ(topFrameClass(), "FXVerticalFrame");
}

TEST_F(ChoosePageTest, ClicksReachTheVariablesAndTheWizard) {
  start(wizard);
  // A new choice: the wizard hears of the change and the command, the description follows.
  clickAndTurn(radio(4));
  EXPECT_EQ(mode, 45);
  EXPECT_EQ(recording->log, (std::vector<std::string>{"change", "command"}));
  EXPECT_EQ(descriptionText(), u"Help &Z");
  EXPECT_EQ(static_cast<FXRadioButton*>(radio(3))->getCheck(), 0);
  // The same radio reporting again changes nothing: the change notice comes, the command not.
  recording->log.clear();
  EXPECT_EQ(page()->handle(radio(4), fxsel(MsgCommand, radio(4)->getSelector()),
                           reinterpret_cast<void*>(1)),
            0);
  EXPECT_EQ(mode, 45);
  EXPECT_EQ(recording->log, (std::vector<std::string>{"change"}));
  // Another page's check, then Back: page 0 is built anew and shows what the variables keep.
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 1);
  auto* check = static_cast<FXCheckButton*>(
      msgtest::findChild(page()->getPageWindow(), "FXCheckButton"));
  ASSERT_NE(check, nullptr);
  clickAndTurn(check);
  EXPECT_EQ(checked, 1);
  back();
  ASSERT_EQ(wizard->getCurrentPageId(), 0);
  EXPECT_EQ(static_cast<FXRadioButton*>(radio(4))->getCheck(), 1);
  EXPECT_TRUE(radio(4)->isInitial());
  EXPECT_EQ(descriptionText(), u"Help &Z");
  next();
  ASSERT_EQ(wizard->getCurrentPageId(), 1);
  EXPECT_EQ(static_cast<FXCheckButton*>(
                msgtest::findChild(page()->getPageWindow(), "FXCheckButton"))->getCheck(), 1);
}

TEST_F(ChoosePageTest, UpdateRequestsCarryTheSubitemAndUnknownItemsAreAnswered) {
  start(wizard);
  FXObject* target = radio(0)->getTarget();
  ASSERT_EQ(target, page());
  recording->updates = 0;
  EXPECT_EQ(target->handle(radio(0), fxsel(MsgUpdate, radio(0)->getSelector()), nullptr), 1);
  EXPECT_EQ(recording->updates, 1);
  EXPECT_EQ(recording->updateData, radios->firstSubitem);
  // Item 7 does not exist: commands and changes are refused, the notices and updates are not.
  struct Case {
    uint32_t type;
    int32_t answer;
  };
  const Case cases[] = {{MsgCommand, 0}, {MsgChanged, 0}, {MsgSelected, 1},
                        {MsgDeselected, 1}, {MsgUpdate, 1}};
  recording->log.clear();
  recording->updates = 0;
  for (const Case& c : cases)
    EXPECT_EQ(target->handle(radio(0), fxsel(c.type, 10000 + 7), nullptr), c.answer) << c.type;
  EXPECT_TRUE(recording->log.empty());
  EXPECT_EQ(recording->updates, 0);
  // A selection notice goes the way of a command, told to the wizard with its own type.
  EXPECT_EQ(target->handle(radio(0), fxsel(MsgSelected, radio(0)->getSelector()), nullptr), 1);
  EXPECT_EQ(recording->log, (std::vector<std::string>{"change"}));
}

using ChoosePageDeathTest = ChoosePageTest;

TEST_F(ChoosePageDeathTest, ASubitemIndexPastEightBitsIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  radios->appendChild(new FXVWizardRadio(256, Text(u"Far"), FXUnicodeString(), 0, nullptr));
  EXPECT_DEATH(start(wizard), "out of range");
}

}  // namespace VELMORA_TEST_FILE
