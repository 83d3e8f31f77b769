#include "diskadmin/da_properties_dialog.h"

#include "diskadmin/da_browser.h"
#include "diskadmin/da_property_view.h"
#include "diskadmin/da_texts.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/shell.h"

namespace {

const FXMapEntry daPropertiesDialogMap[] = {
    fxmapentry<&FXVDaPropertiesDialog::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
    fxmapentry<&FXVDaPropertiesDialog::onCmdCancel>(MsgCommand, FXDialogBox::IdCancel),
};

FXUnicodeString titleFor(FXVDaBrowser* browser, const FXUnicodeString& title) {
  if (!title.empty()) return title;
  FXUnicodeString itemText;
  if (browser != nullptr && browser->getCurrentItem() != nullptr)
    itemText = browser->getItemText(browser->getCurrentItem());
  return diskadmin::pattern(FXVDaPropertiesDialog::TitleText, {itemText});
}

FXUnicodeString descriptionFor(const FXUnicodeString& description) {
  return description.empty() ? diskadmin::catalogue(FXVDaPropertiesDialog::DescriptionText)
                             : description;
}

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVDaPropertiesDialog, FXVPropertyDialog, daPropertiesDialogMap);

FXVDaPropertiesDialog::FXVDaPropertiesDialog(FXWindow* owner, FXVDaBrowser* browser,
                                             const FXUnicodeString& title,
                                             const FXUnicodeString& description, FXIcon* icon,
                                             uint32_t options)
    : FXVPropertyDialog(owner, browser, titleFor(browser, title), descriptionFor(description),
                        icon, options | OwnOptions) {}

FXVPropertyView* FXVDaPropertiesDialog::createView(FXComposite* parent) {
  auto* view = new FXVDaPropertyView(parent, static_cast<FXVDaBrowser*>(getBrowser()),
                                     ViewOptions, 0, 0, 0, 0);
  addShellValue(ViewShellKey, view, ViewShellText);
  return view;
}

FXVDaPropertyView* FXVDaPropertiesDialog::getDaView() const {
  return static_cast<FXVDaPropertyView*>(getView());
}

bool FXVDaPropertiesDialog::deferredToCheck(uint32_t command) {
  FXVDaPropertyView* view = getDaView();
  if (view == nullptr || !view->isChecking()) return false;
  view->closeAfterCheck(command);
  return true;
}

int32_t FXVDaPropertiesDialog::onCmdAccept(FXObject* sender, uint32_t selector, void* data) {
  if (deferredToCheck(IdAccept)) return 1;
  return FXVPropertyDialog::onCmdAccept(sender, selector, data);
}

int32_t FXVDaPropertiesDialog::onCmdCancel(FXObject* sender, uint32_t selector, void* data) {
  if (deferredToCheck(IdCancel)) return 1;
  return FXVOperationDialog::onCmdCancel(sender, selector, data);
}
