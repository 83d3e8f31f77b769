#pragma once
// The root of the window tree: stands for the whole screen over the graphics layer's root window
// and is the parent of every shell. Made and owned by the application core. GUI thread only.

#include "toolkit/windows/composite.h"

class FXRootWindow : public FXComposite {
  FX_CLASS(FXRootWindow)

 public:
  FXRootWindow() = default;
  FXRootWindow(FXApp* application, FXVisual* visual);
  // The composite deletes the children; the graphics layer's root window stays.
  ~FXRootWindow() override;

  // Takes the graphics layer's root window and the screen's size, then creates the children.
  void create() override;
  void detach() override;
  // Destroys the children; the graphics layer's root window stays.
  void destroy() override;
  // Always the screen's size.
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
};
