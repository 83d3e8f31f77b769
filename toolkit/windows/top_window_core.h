#pragma once
// The platform half of a top-level window: the frame that holds it and the placeholder content
// whose graphics-layer window it takes over, and the way to the application's one shared window
// menu. Neither is owned here: the window's destroy deletes the frame, which deletes the content.
// GUI thread only.

#include "toolkit/windows/window.h"

class FXDummyContentWindow;
class FXMDIMenu;
class FXTopMDIChild;

class FXTopWindowCore : public FXWindowCore {
 public:
  using FXWindowCore::FXWindowCore;

  // The shared window menu, made on first use with the root window as owner and the root MDI
  // client as target; the application core keeps it.
  virtual FXMDIMenu* getWindowMenu();

  FXTopMDIChild* frame = nullptr;
  FXDummyContentWindow* content = nullptr;
};
