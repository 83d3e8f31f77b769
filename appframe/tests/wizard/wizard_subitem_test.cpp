#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/tests/wizard/wizard_item_fixture.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "appframe/wizard/wizard_subitem_size_spinner.h"
#include "appframe/wizard/wizard_subitem_slider.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"

namespace wizardtest {
namespace {

using WizardSubitemTest = WizardItemTest;

std::u16string shownText(FXWindow* view) {
  const FXUnicodeString& text = static_cast<FXVTextView*>(view)->getLayout()->getText();
  const icu::UnicodeString& units = text.unicodeString();
  return std::u16string(units.getBuffer(), size_t(units.length()));
}

FXVWizardRadio* addRadio(FXVWizardBaseItem* item, int32_t index, const char16_t* help = u"") {
  auto* radio = new FXVWizardRadio(index, U(u"choice"), U(help), 0, nullptr);
  item->appendChild(radio);
  return radio;
}

int32_t checkOf(FXVWizardBaseSubitem* radio) {
  return static_cast<FXRadioButton*>(radio->widget)->getCheck();
}

TEST(WizardSubitemIds, MessageIdsCarryItemAndSubitemIndexes) {
  struct Case {
    int32_t item, subitem;
    uint32_t id;
  };
  for (const Case& c : {Case{0, 0, 10000}, Case{3, 47, 10000 + (47 << 8) + 3},
                        Case{255, 0, 10255}, Case{48, 117, 40000}}) {
    EXPECT_EQ(wizardChoiceMessageId(c.item, c.subitem), c.id) << c.item << "/" << c.subitem;
  }
}

TEST(WizardSubitemIdsDeathTest, IndexesAbove255AreRefusedNotAliased) {
  EXPECT_DEATH(wizardChoiceMessageId(256, 0), "out of range");
  EXPECT_DEATH(wizardChoiceMessageId(0, 256), "out of range");
  EXPECT_DEATH(wizardChoiceMessageId(-1, 0), "out of range");
  // Past the page's last id: such a control would never be heard.
  EXPECT_DEATH(wizardChoiceMessageId(49, 117), "out of range");
  EXPECT_DEATH(wizardChoiceMessageId(0, 118), "out of range");
}

TEST(WizardSubitemIndexes, UnnumberedSubitemsCountDownFromBelowFifty) {
  int32_t shared = 0, own = 0;
  FXVWizardChooseItem item(nullptr, &shared, U(u""));
  addRadio(&item, 0);
  item.appendChild(new FXVWizardCheck(2, U(u"own"), U(u""), 0, &own));
  std::vector<FXVWizardRadio*> unnumbered{addRadio(&item, -1), addRadio(&item, -1),
                                          addRadio(&item, -1)};
  item.prepareSubitems();
  EXPECT_EQ(unnumbered[0]->index, 47);
  EXPECT_EQ(unnumbered[1]->index, 46);
  EXPECT_EQ(unnumbered[2]->index, 45);
  EXPECT_EQ(item.findSubitem(0)->valuePointer, &shared);
  EXPECT_EQ(item.findSubitem(2)->valuePointer, &own);
  EXPECT_EQ(unnumbered[2]->valuePointer, &shared);
}

TEST_F(WizardSubitemTest, RadioGroupChecksTheChosenIndexAndAClickStoresIt) {
  int32_t chosen = 2;
  auto* item = new FXVWizardChooseItem(nullptr, &chosen, U(u""));
  owned.push_back(item);
  FXVWizardRadio* radios[] = {addRadio(item, 1), addRadio(item, 2), addRadio(item, 3)};
  showPage(item);
  EXPECT_EQ(page->focus, radios[1]->widget);
  EXPECT_EQ(checkOf(radios[0]), 0);
  EXPECT_EQ(checkOf(radios[1]), 1);

  click(radios[2]->widget);
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(checkOf(radios[1]), 0);
  EXPECT_EQ(checkOf(radios[2]), 1);
}

TEST_F(WizardSubitemTest, AnUncheckedRadioNeverWritesTheVariable) {
  int32_t chosen = 2;
  auto* item = new FXVWizardChooseItem(nullptr, &chosen, U(u""));
  owned.push_back(item);
  FXVWizardRadio* unchecked = addRadio(item, 1);
  addRadio(item, 2);
  showPage(item);
  // The unchecked button reports (as a radio unchecked by its group does).
  unchecked->widget->getTarget()->handle(unchecked->widget, fxsel(MsgCommand, unchecked->widget->getSelector()), nullptr);
  ASSERT_EQ(page->reports.size(), 1u);
  EXPECT_EQ(page->reports[0].changed, 0);
  EXPECT_EQ(chosen, 2);
}

TEST_F(WizardSubitemTest, DescriptionShowsTheHelpOfTheChosenRadioAndFollowsIt) {
  int32_t chosen = 2;
  auto* choices = new FXVWizardChooseItem(nullptr, &chosen, U(u""));
  auto* described = new FXVWizardVerticalItem(choices, &chosen, U(u""));
  owned = {choices, described};
  FXVWizardRadio* first = addRadio(choices, 1, u"Copies every sector.");
  addRadio(choices, 2, u"Copies the used blocks.");
  auto* description = new FXVWizardDescription(choices, nullptr, 0);
  described->appendChild(description);
  showPage(choices);
  EXPECT_EQ(shownText(description->widget), u"Copies the used blocks.");

  click(first->widget);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(shownText(description->widget), u"Copies every sector.");
}

TEST_F(WizardSubitemTest, SliderShowsOneLabelPerValueWithinLimits) {
  struct Case {
    int32_t low, high;
    uint32_t options;
    int32_t labels;
    bool warns;
  };
  const Case cases[] = {{0, 5, 0, 6, false},
                        {0, 5, FXVWizardSlider::NoLabels, 0, false},
                        {-50, 50, 0, 101, false},
                        {0, 101, 0, 0, true},
                        {0, 100000, 0, 0, true}};
  int32_t value = 3;
  for (const Case& c : cases) {
    FXVWizardSlider slider(0, U(u""), U(u""), c.options, &value, c.low, c.high, 1);
    testing::internal::CaptureStderr();
    auto* made = static_cast<FXSlider*>(slider.createWidget(top, nullptr, 10000));
    const std::string warning = testing::internal::GetCapturedStderr();
    FXWindow* row = made->getNext();
    const int32_t labels = row == nullptr ? 0 : row->numChildren();
    EXPECT_EQ(labels, c.labels) << c.low << ".." << c.high;
    if (row != nullptr && c.labels > 0) {
      EXPECT_EQ(static_cast<FXLabel*>(row->getFirst())->getText(), FXUnicodeString::fromInt(c.low));
    }
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
    EXPECT_EQ(made->getRangeLow(), c.low);
    delete made->getParent();
  }
}

TEST_F(WizardSubitemTest, ChoiceKindsMoveTheIntegerBothWays) {
  int32_t level = 4;
  auto* item = new FXVWizardVerticalItem(nullptr, &level, U(u""));
  owned.push_back(item);
  auto* slider = new FXVWizardSlider(0, U(u"Level"), U(u""), 0, nullptr, 0, 9, 1);
  item->appendChild(slider);
  showPage(item);
  auto* widget = static_cast<FXSlider*>(slider->widget);
  EXPECT_EQ(widget->getValue(), 4);
  EXPECT_EQ(item->applyValue(0, nullptr), 0);
  widget->setValue(7);
  EXPECT_EQ(item->applyValue(0, nullptr), 1);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(item->applyValue(5, nullptr), 0) << "no subitem of that index";
}

TEST_F(WizardSubitemTest, ReadOnlyTextStaysReadOnlyWhenItsItemIsEnabled) {
  FXUnicodeString notes = U(u"kept"), log = U(u"");
  auto* item = new FXVWizardVerticalItem(nullptr, nullptr, U(u""));
  owned.push_back(item);
  auto* editable = new FXVWizardText(&notes, 0x1000);
  auto* readOnly = new FXVWizardText(&log, FXVWizardText::ReadOnly);
  item->appendChild(editable);
  item->appendChild(readOnly);
  showPage(item);
  auto* editableText = static_cast<FXText*>(editable->widget);
  auto* readOnlyText = static_cast<FXText*>(readOnly->widget);
  EXPECT_EQ(editableText->getText(), notes);

  item->disable();
  EXPECT_FALSE(editableText->canEdit());
  item->enable();
  EXPECT_TRUE(editableText->canEdit());
  EXPECT_FALSE(readOnlyText->canEdit());

  // A framed text sits in a frame that keeps the style; the text fills it.
  FXWindow* frame = editableText->getParent();
  EXPECT_TRUE(frame->isMemberOf(&FXVerticalFrame::classSlot));
  EXPECT_EQ(frame->getOptions(), (0x1000u & 0xFBF) | 0x3000);
  EXPECT_EQ(editableText->getOptions() & 0x3C00, 0xC00u);
  EXPECT_EQ(readOnlyText->getParent(), item->frame);

  editableText->setText(U(u"changed"));
  EXPECT_EQ(item->applyValue(editable->index, nullptr), 1);
  EXPECT_EQ(notes, U(u"changed"));
  EXPECT_EQ(item->applyValue(editable->index, nullptr), 0);
}

TEST_F(WizardSubitemTest, TextFieldTakesTheTypedTextOnlyWhenItDiffers) {
  FXUnicodeString name = U(u"backup");
  auto* item = new FXVWizardVerticalItem(nullptr, nullptr, U(u""));
  owned.push_back(item);
  auto* field = new FXVWizardTextField(&name, 20, U(u"Name:"), 0);
  item->appendChild(field);
  showPage(item);
  auto* widget = static_cast<FXTextField*>(field->widget);
  EXPECT_EQ(widget->getText(), name);
  // The caption stands in a row beside the field.
  EXPECT_EQ(static_cast<FXLabel*>(widget->getParent()->getFirst())->getText(), U(u"Name:"));
  EXPECT_EQ(field->readValue(&name), 0);
  widget->setText(U(u"daily"));
  EXPECT_EQ(field->readValue(&name), 1);
  EXPECT_EQ(name, U(u"daily"));
  EXPECT_EQ(field->readValue(nullptr), 0);
}

TEST_F(WizardSubitemTest, SizeSpinnerEqualToItsVariableReportsNoChange) {
  int64_t size = int64_t(3) << 20;
  auto* item = new FXVWizardVerticalItem(nullptr, nullptr, U(u""));
  owned.push_back(item);
  auto* sizeSpinner = new FXVWizardSizeSpinner(&size, 0);
  item->appendChild(sizeSpinner);
  showPage(item);
  // The spinner told the page about its first value while it was made: nothing was read back.
  ASSERT_FALSE(page->reports.empty());
  EXPECT_EQ(page->reports[0].type, uint32_t(MsgChanged));
  EXPECT_EQ(page->reports[0].changed, 0);
  EXPECT_EQ(size, int64_t(3) << 20);

  auto* spinner = static_cast<FXVSizeSpinner*>(sizeSpinner->widget);
  EXPECT_EQ(sizeSpinner->readValue(&size), 0);
  // A new value reaches the variable through the page.
  spinner->setValue(int64_t(5) << 20);
  EXPECT_EQ(page->reports.back().changed, 1);
  EXPECT_EQ(size, int64_t(5) << 20);
  EXPECT_EQ(sizeSpinner->readValue(&size), 0);
}

TEST_F(WizardSubitemTest, SizeSpinnerLimitsAreItsOwnOnlyWithTheOption) {
  struct Case {
    uint32_t options;
    int64_t low, high;
  };
  for (const Case& c : {Case{0, 65536, 0x7fffffff}, Case{FXVSizeSpinner::OwnLimits, 1000, 5000}}) {
    FXVSizeSpinner spinner(top, 10, nullptr, 0, c.options, 0, 0, 0, 0, 2, 2, 2, 2);
    spinner.setLimits(1000, 5000);
    EXPECT_EQ(spinner.getMinimum(), c.low);
    EXPECT_EQ(spinner.getMaximum(), c.high);
    spinner.setValue(1);
    EXPECT_EQ(spinner.getValue(), c.low);
  }
}

TEST_F(WizardSubitemTest, StaticKeepsTheLabelColoursUnlessGivenOnes) {
  FXVWizardStatic plain(U(u"Source"), nullptr, 0);
  FXVWizardStatic coloured(U(u"Target"), nullptr, 0, 0xff0000ff, 0xff00ff00);
  auto* plainLabel = static_cast<FXLabel*>(plain.createWidget(top, nullptr, 0));
  auto* colouredLabel = static_cast<FXLabel*>(coloured.createWidget(top, nullptr, 0));
  FXLabel reference(top, U(u"x"), nullptr, 0, 0, 0, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(plainLabel->getTextColor(), reference.getTextColor());
  EXPECT_EQ(plainLabel->getBackColor().getColor(), reference.getBackColor().getColor());
  EXPECT_EQ(colouredLabel->getTextColor(), 0xff0000ffu);
  EXPECT_EQ(colouredLabel->getBackColor().getColor(), 0xff00ff00u);
}

TEST_F(WizardSubitemTest, TextViewShowsANewTextAtOnce) {
  FXVWizardTextView view(U(u"<bold>Ready</bold>"), 0);
  view.createWidget(top, nullptr, 0);
  EXPECT_EQ(shownText(view.widget), u"Ready");
  view.setText(U(u"Done"));
  EXPECT_EQ(shownText(view.widget), u"Done");
}

}  // namespace
}  // namespace wizardtest
