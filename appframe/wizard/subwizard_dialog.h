#pragma once
// A wizard whose three pictures may be set after construction. GUI thread only.

#include "appframe/wizard/wizard_dialog.h"

class FXVSubwizardDialog : public FXVWizardDialog {
 public:
  using FXVWizardDialog::FXVWizardDialog;

  // Each stores its picture and, unless nested, shows it on its label; not owned.
  void setSideIcon(FXIcon* icon);
  void setBannerIcon(FXIcon* icon);
  void setBannerImage(FXIcon* icon);
};
