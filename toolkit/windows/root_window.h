#pragma once
// The root of the window tree: stands for the whole screen over the graphics layer's root window
// and is the parent of every shell. It owns the MDI client over the screen that frames the
// top-level windows (there is no window manager) and routes the window menu's commands to it.
// Made and owned by the application core. GUI thread only.

#include "toolkit/windows/composite.h"

class FXRootMDIClient;

class FXRootWindow : public FXComposite {
  FX_CLASS(FXRootWindow)

 public:
  FXRootWindow() = default;
  // Also makes the root MDI client and records it in the application core.
  FXRootWindow(FXApp* application, FXVisual* visual);
  // The composite deletes the children, the root MDI client and the shared window menu among
  // them; the graphics layer's root window stays.
  ~FXRootWindow() override;

  // The window menu's arranging, stepping and frame commands go to the root MDI client.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;

  // Takes the graphics layer's root window and the screen's size, then creates the children.
  void create() override;
  void detach() override;
  // Destroys the top-level windows while the client that holds their frames exists, then the
  // client; the graphics layer's root window stays.
  void destroy() override;
  // Always the screen's size, the root MDI client's too.
  void resize(int32_t width, int32_t height) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void setFocus() override;
  void killFocus() override;
  void enable() override;
  void disable() override;
  void move(int32_t x, int32_t y) override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // Starts the next update walk at the root.
  void requestLayout() override;
  bool allowsInputWhenModal() const override;

  FXRootMDIClient* getMDIClient() const;
};
