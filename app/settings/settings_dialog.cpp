#include "app/settings/settings_dialog.h"

#include "app/settings/net_property_items.h"
#include "app/settings/network_texts.h"
#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "toolkit/text/catalogue_text.h"

namespace {

// The tree shown; fill both ways.
constexpr uint32_t kViewOptions = PropertyViewShowTree | 0xc00;
// Centred on the owner.
constexpr uint32_t kPlacement = 4;

FXVelmoraApp* velmoraApp(FXWindow* owner) { return dynamic_cast<FXVelmoraApp*>(owner->getApp()); }

}  // namespace

FX_REGISTER_CLASS_WITH(FXVSbPropertiesDialog, &FXVPropertyDialog::classSlot, nullptr, nullptr, 0);
FX_REGISTER_CLASS_WITH(FXVSbPropertyView, &FXVPropertyView::classSlot, nullptr, nullptr, 0);

FXVSbPropertiesDialog::FXVSbPropertiesDialog(FXWindow* owner, uint32_t options)
    : FXVPropertyDialog(
          owner, new FXVBrowser(velmoraApp(owner)), fxcataloguetext(TitleText),
          fxcataloguetext(BannerText),
          netpage::sharedNetworkIcon(velmoraApp(owner), "icon_network_properties_32.png"),
          options | OwnOptions) {}

FXVSbPropertiesDialog::~FXVSbPropertiesDialog() { getBrowser()->Release(); }

void FXVSbPropertiesDialog::createButtons() {
  build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
}

FXVPropertyView* FXVSbPropertiesDialog::createView(FXComposite* parent) {
  return new FXVSbPropertyView(parent, getBrowser(), kViewOptions);
}

FXVSbPropertyView::FXVSbPropertyView(FXComposite* parent, FXVBrowser* owner, uint32_t options)
    : FXVPropertyView(parent, owner, options, 0, 0, 0, 0) {}

void FXVSbPropertyView::updateFromTarget(uint32_t mask) {
  if (mask & MaskRebuild) {
    clearItems();
    addItem(nullptr, new FXVNetPropertyItem(getOwner()));
    rebuildTree();
    // Accepting always applies: the items decide what changed.
    setModified(true);
  }
  if (mask & MaskReshow) reshowCurrentPage();
}

int32_t runSettingsDialog(FXWindow* owner, uint32_t options) {
  auto* dialog = new FXVSbPropertiesDialog(owner, options);
  const int32_t answer = dialog->execute(kPlacement);
  delete dialog;
  return answer;
}
