// What the wizard shows around a page: the banner, the colours, the button captions and widths,
// and the making of the page object.
#include <algorithm>

#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_choose_page.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_page.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/switcher.h"
#include "widgets/controls/gradient_frame.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/richtext/text_view.h"

namespace {

using Info = FXVWizardItemInfo;

// The captions the buttons may show, widest first or not: all of them decide the common width.
constexpr int CaptionSlots[] = {2578, 2581, 2577, 2582, 2579};
constexpr int32_t MinimumButtonWidth = 70;

}  // namespace

void FXVWizardDialog::setCommonButtonWidth() {
  auto* probe = new FXVWizardButton(this, FXUnicodeString(), nullptr, 0, 0x6000, 2);
  uint32_t width = MinimumButtonWidth;
  for (int slot : CaptionSlots) {
    probe->setText(catalogueText(slot));
    width = std::max(width, uint32_t(probe->getDefaultWidth() + 10));
  }
  delete probe;
  for (FXVWizardButton* button : {nextButton, backButton, cancelButton, helpButton})
    if (button != nullptr) button->setWidth(int32_t(width));
}

void FXVWizardDialog::updatePageFrame(FXVWizardItemInfo* descriptor) {
  FXUnicodeString title = descriptor->caption;
  if (title.empty()) handle(this, fxsel(MsgCommand, IdTitle), &title);
  FXUnicodeString description = descriptor->help;
  if (description.empty()) handle(this, fxsel(MsgCommand, IdDescription), &description);
  FXUnicodeString titleMarkup = FXUnicodeString::fromUtf16(u"<bold>");
  titleMarkup += title;
  titleView->setText(titleMarkup);
  FXUnicodeString descriptionMarkup = FXUnicodeString::fromUtf16(u"<indent value=3>");
  descriptionMarkup += description;
  descriptionMarkup += FXUnicodeString::fromUtf16(u"</indent>");
  descriptionView->setText(descriptionMarkup);

  FXColorValue colourA = getApp()->getColor(FXVelmoraApp::ColorBannerGradient1);
  FXColorValue colourB = getApp()->getColor(FXVelmoraApp::ColorBannerGradient2);
  if ((descriptor->flags & Info::FlagOwnColours) != 0) {
    colourA = descriptor->colour1;
    colourB = descriptor->colour1;
  }
  if ((descriptor->flags & Info::FlagSideLayout) != 0) {
    for (FXWindow* window : {static_cast<FXWindow*>(upperSideLabel),
                             static_cast<FXWindow*>(lowerSideLabel),
                             static_cast<FXWindow*>(sidePanel)})
      window->setBackColor(colourA);
    layoutSwitcher->setCurrent(0);
  } else {
    bannerImageLabel->setBackColor(colourB);
    for (FXWindow* window :
         {static_cast<FXWindow*>(titleView), static_cast<FXWindow*>(bannerTextColumn),
          static_cast<FXWindow*>(descriptionView), static_cast<FXWindow*>(bannerRow)})
      window->setBackColor(colourA);
    layoutSwitcher->setCurrent(1);
  }

  if (cancelButton != nullptr) {
    cancelButton->setText(catalogueText(2578));
    addShellValue(1, cancelButton, 1788);
  }
  if (nextButton != nullptr) {
    if ((descriptor->flags & Info::FlagNextCaptionFinish) != 0) {
      nextButton->setText(catalogueText(2579));
      addShellValue(2, nextButton, 1789);
    } else if ((descriptor->flags & Info::FlagNextCaptionAlt) != 0) {
      nextButton->setText(catalogueText(2582));
      addShellValue(2, nextButton, 1793);
    } else if ((descriptor->flags & Info::FlagKeepNextCaption) == 0) {
      nextButton->setText(catalogueText(2581));
      addShellValue(2, nextButton, 1791);
    }
  }
  if (backButton != nullptr) {
    const bool canReturn =
        history != nullptr || (isNested() && parentWizard->history != nullptr);
    if (canReturn)
      backButton->enable();
    else
      backButton->disable();
  }
}

FXVWizardPage* FXVWizardDialog::createPage(FXVWizardItemInfo* descriptor) {
  const FXClassSlot* slot =
      descriptor->kind == Info::KindChoose ? &FXVWizardChoosePage::classSlot : descriptor->pageClass;
  if (slot == nullptr) return nullptr;
  FXObject* made = FXClassInfo::makeInstance(slot);
  if (made == nullptr) return nullptr;
  if (!made->isMemberOf(&FXVWizardPage::classSlot)) {
    delete made;
    return nullptr;
  }
  auto* page = static_cast<FXVWizardPage*>(made);
  if (descriptor->kind != Info::KindClass) page->setItems(descriptor->items);
  page->setUserData(descriptor->userData);
  FXVWizardSetup record{this,
                        currentPageId,
                        descriptor->pageWindow,
                        this,
                        intptr_t(currentPageId) + FXVWizardPage::MessageIdBase,
                        descriptor->flags,
                        descriptor->pageParameter};
  if (page->handle(this, fxsel(MsgCommand, FXVWizardPage::IdSetup), &record) == 0) {
    delete page;
    return nullptr;
  }
  for (const auto& [key, text] : descriptor->windowTexts) page->setWindowText(key, text);
  return page;
}

void FXVWizardDialog::beginWait() {
  savedNextState = nextButton != nullptr && (nextButton->enableState() & FXVWizardButton::Wanted);
  getApp()->beginWaitCursor();
  if (nextButton != nullptr) nextButton->disable();
}

void FXVWizardDialog::endWait() {
  getApp()->endWaitCursor();
  if (nextButton != nullptr && savedNextState) nextButton->enable();
}

void FXVWizardDialog::notifyPageChange() {
  if (FXVWizardPage* page = currentPage()) page->handle(this, fxsel(MsgChanged, 0), nullptr);
}

void FXVWizardDialog::setBannerColors(uint32_t gradientColour, uint32_t backColour) {
  if (banner == nullptr) return;
  banner->setGradientColor(gradientColour);
  banner->setBackColor(FXColorValue(backColour));
}

void FXVWizardDialog::setBannerTextColor(uint32_t colour) {
  titleView->setTextColor(colour);
  descriptionView->setTextColor(colour);
}
