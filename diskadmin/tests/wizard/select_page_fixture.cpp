#include "diskadmin/tests/wizard/select_page_fixture.h"

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"

namespace datest {

namespace {
constexpr uint32_t kAllButtons = 0xF0000000u;
}  // namespace

SelectPageWizard::SelectPageWizard(FXApp* application, FXVDaBrowser& browser, uint32_t options,
                                   const FXUnicodeString& description)
    : dialog(std::make_unique<FXVWizardDialog>(
          application, FXUnicodeString::fromUtf16(u"Pick"), nullptr, nullptr, nullptr,
          FXUnicodeString(), FXUnicodeString(), kAllButtons, 10, 10, 500, 400)) {
  FXVWizardItemInfo info;
  info.id = 0;
  info.caption = FXUnicodeString::fromUtf16(u"Disks");
  FXVWizardDaSelectPage::attachUserData(info, &browser, description, options,
                                        &FXVWizardDaSelectPage::classSlot);
  dialog->appendPage(info);
  dialog->create();
  dialog->show();
  dialog->layout();
}

SelectPageWizard::~SelectPageWizard() { dialog->destroy(); }

FXVWizardDaSelectPage& SelectPageWizard::page() {
  return *static_cast<FXVWizardDaSelectPage*>(dialog->currentPage());
}

bool SelectPageWizard::nextEnabled() {
  return (dialog->getNextButton()->getFlags() & FXWindow::FlagEnabled) != 0;
}

}  // namespace datest
