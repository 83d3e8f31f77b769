#include "appframe/wizard/subwizard_dialog.h"

#include "toolkit/controls/label.h"

void FXVSubwizardDialog::setSideIcon(FXIcon* icon) {
  sideImage = icon;
  if (!isNestedWizard()) upperSideLabel->setIcon(icon);
}

void FXVSubwizardDialog::setBannerIcon(FXIcon* icon) {
  bannerImage = icon;
  if (!isNestedWizard()) bannerImageLabel->setIcon(icon);
}

void FXVSubwizardDialog::setBannerImage(FXIcon* icon) {
  lowerSideImage = icon;
  if (!isNestedWizard()) lowerSideLabel->setIcon(icon);
}
