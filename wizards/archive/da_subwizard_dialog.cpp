#include "wizards/archive/da_subwizard_dialog.h"

#include "appframe/velmora_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaSubwizardDialog, FXVSubwizardDialog, nullptr);

FXVDaSubwizardDialog::FXVDaSubwizardDialog(FXWindow* owner, uint32_t flags)
    : FXVSubwizardDialog(owner, flags) {
  sourceBrowser = createSourceBrowser();
}

FXVDaSubwizardDialog::~FXVDaSubwizardDialog() {
  if (sourceBrowser != nullptr) sourceBrowser->Release();
}

FXVDaBrowser* FXVDaSubwizardDialog::createSourceBrowser() {
  auto* application = dynamic_cast<FXVelmoraApp*>(getApp());
  auto* browser =
      new FXVDaBrowser(application != nullptr ? application : FXVelmoraApp::current(), nullptr, 0);
  browser->resetKindFilter(false, false);
  for (int32_t kind : kPickableKinds) browser->setKindInFilter(kind, true, false);
  browser->setTarget(this, IdSourceChanged);
  for (int32_t kind : kHiddenKinds) browser->setKindInSecondSet(kind, false, false);
  browser->setKindInSecondSet(kShownKind, true, false);
  browser->setMode(SourceMode);
  browser->setActivationSet(FXVBrowser::SetChecked);
  // The browser owns its processor, and the processor its operations.
  auto* processor = new FXVDaProcessor(browser, nullptr, 0);
  browser->setProcessor(processor);
  new FXVDaProperties(processor);
  return browser;
}
