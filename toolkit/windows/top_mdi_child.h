#pragma once
// The frame of a top-level window: an MDI child of the root MDI client whose owner is the framed
// window. It hands focus, closing and its state changes to that window, never deletes itself on
// close (the window's destroy deletes it) and casts the one drop shadow of the pair. Owned by the
// root MDI client. GUI thread only.

#include "toolkit/mdi/mdi_child.h"

class FXTopWindow;

class FXTopMDIChild : public FXMDIChild {
  FX_CLASS(FXTopMDIChild)

 public:
  FXTopMDIChild() = default;
  // The frame keeps only the decoration and title-font bits of `options`, plus MdiTopFrame.
  FXTopMDIChild(FXMDIClient* client, FXTopWindow* window, const FXUnicodeString& title,
                FXIcon* miniIcon, FXPopup* menu, uint32_t options, int32_t x, int32_t y,
                int32_t width, int32_t height);
  ~FXTopMDIChild() override;

  void create() override;
  void setFocus() override;
  void killFocus() override;
  // Stays where it is when only frames of windows that the framed window owns lie above.
  void raise() override;
  // The framed window follows its content's new place.
  void layout() override;
  // The frame around the framed window's minimum size.
  int32_t getMinFrameWidth() override;
  int32_t getMinFrameHeight() override;

  FXTopWindow* getTopWindow() const;

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCloseDocument(FXObject* sender, uint32_t selector, void* data);
  int32_t onRestore(FXObject* sender, uint32_t selector, void* data);
  int32_t onMinimize(FXObject* sender, uint32_t selector, void* data);

 private:
  // Tells the framed window to show (1), hide (0) or raise (3) the windows it owns.
  void toOwnedWindows(uintptr_t action);
  bool onlyOwnedFramesAbove() const;
};
