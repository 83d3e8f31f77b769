#include "diskadmin/da_properties.h"

#include "appframe/velmora_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties_dialog.h"

FXVDaProperties::FXVDaProperties(FXVDaProcessor* processor)
    : FXVDaOperation(OperationId, processor) {}

int32_t FXVDaProperties::update(FXObject* sender, void* data) {
  const bool hasItem =
      data != nullptr || (getDaProcessor()->getBrowser() != nullptr &&
                          getDaProcessor()->getBrowser()->getCurrentItem() != nullptr);
  enableSender(sender, hasItem);
  return 1;
}

int32_t FXVDaProperties::execute(void* data) {
  auto* item = static_cast<const FXVBrowserItem*>(data);
  FXVDaBrowser* own = getDaProcessor()->getBrowser();
  if (own == nullptr) return 1;
  FXVDaBrowser* browser = nullptr;
  if (item != nullptr) {
    browser = new FXVDaBrowser(own->getApp(), nullptr, 0);
    browser->setCurrentItem(item, false);
  } else {
    browser = own;
    browser->AddRef();
    item = browser->getCurrentItem();
  }
  if (item != nullptr) {
    FXVelmoraApp* application = browser->getApp();
    FXIcon* icon = application != nullptr
                       ? application->getResourceIcon(reinterpret_cast<const uint8_t*>(IconName),
                                                      0, IconOptions, IconClearColour, true, 0)
                       : nullptr;
    auto* dialog =
        new FXVDaPropertiesDialog(getDaProcessor()->dialogParent(), browser, FXUnicodeString(),
                                  FXUnicodeString(), icon, DialogOptions);
    dialog->execute(Placement);
    delete dialog;
  }
  browser->Release();
  return 1;
}
