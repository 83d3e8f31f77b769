#pragma once
// The window menu of MDI frames: next, previous, restore, minimise, maximise, a separator and
// close, sent to the given target (usually the MDI client, which passes the frame commands on to
// its active child). The menu owns its four entry icons. GUI thread only.

#include "toolkit/menus/menu_pane.h"

class FXIcon;

class FXMDIMenu : public FXMenuPane {
  FX_CLASS(FXMDIMenu)

 public:
  // Object loading: no entries, no icons.
  FXMDIMenu();
  // A pane of `owner` (options 0) with the seven entries, each to `target`.
  FXMDIMenu(FXWindow* owner, FXObject* target = nullptr);
  // Deletes the icons, then the pane goes.
  ~FXMDIMenu() override;

  FXIcon* getCloseIcon() const { return closeIcon; }
  FXIcon* getMaximizeIcon() const { return maximizeIcon; }
  FXIcon* getMinimizeIcon() const { return minimizeIcon; }
  FXIcon* getRestoreIcon() const { return restoreIcon; }

 private:
  FXIcon* closeIcon = nullptr;
  FXIcon* maximizeIcon = nullptr;
  FXIcon* minimizeIcon = nullptr;
  FXIcon* restoreIcon = nullptr;
};
