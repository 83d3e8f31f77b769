#pragma once
// A window with children. The child list lives in the window base; the composite makes the
// lifecycle recurse over it, sizes itself from its shown children, descends in hit tests, routes
// keys down the focus chain and moves the focus among its children. A composite owns its
// children: deleting it deletes them. GUI thread only.

#include <cstdint>

#include "toolkit/windows/window.h"

class FXPaintDevice;
struct FXRectangle;

class FXComposite : public FXWindow {
  FX_CLASS(FXComposite)

 public:
  // Object loading.
  FXComposite();
  // The root window's form.
  FXComposite(FXApp* application, FXVisual* visual);
  // The top-level form: a child of the application's root window, owned by `owner`.
  FXComposite(FXApp* application, FXWindow* owner, uint32_t options, int32_t x, int32_t y,
              int32_t width, int32_t height);
  // The child form.
  FXComposite(FXWindow* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
              int32_t height);
  // Deletes the children first, always the current first one, so that each child's own
  // destructor unlinks it.
  ~FXComposite() override;
  FXComposite(const FXComposite&) = delete;
  FXComposite& operator=(const FXComposite&) = delete;

  void create() override;
  void detach() override;
  void destroy() override;
  void layout() override;
  void paintTree(const FXRectangle& rectangle, FXPaintDevice* device = nullptr) override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void updateFromTarget(uint32_t mask) override;
  void show() override;
  void hide() override;
  bool routesKeys() const override;
  FXWindow* childAtPoint(int32_t x, int32_t y) override;

  // The widest shown child: its current width with the keep-width hint, else its default width.
  int32_t maxChildWidth();
  // The tallest shown child for `width`, likewise with the keep-height hint.
  int32_t maxChildHeight(int32_t width);
  // Paints the shown windowless children into `device` within `rectangle`; earlier children
  // cover later ones.
  void paintWindowlessChildren(FXPaintDevice* device, const FXRectangle& rectangle);
  // The horizontal frame's share-out: sets each child's allotted x and width for a frame of
  // `frameWidth` with the given edges and the spacing between children. Hidden children get 0.
  void distributeWidth(int32_t frameWidth, int32_t leftEdge, int32_t rightEdge, int32_t spacing);

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRedraw(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAncestorShown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextMenu(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The keep-width and keep-height layout hints: such a child counts with its current size.
  static constexpr uint32_t KeepWidthHint = 0x100;
  static constexpr uint32_t KeepHeightHint = 0x200;

  // Steps shared by the composite's and the shell's key handlers: the focus child (Return also to
  // the default window when this is a shell), then Return to the default window. True when one
  // of them took the key.
  bool routeKeyToFocusChain(FXObject* sender, uint32_t selector, void* data);
  // Offers the navigation message to the children from `start` on, forwards or backwards: the
  // first that can take the focus gets it; one that routes keys may take the message itself.
  bool moveFocusFrom(FXWindow* start, bool forwards, uint32_t selector, void* data);
  // The focus search by geometry along one axis (vertical or horizontal), towards smaller
  // coordinates (backwards) or larger ones; without a focus child, the first (last) child that
  // takes the focus.
  int32_t moveFocusGeometric(bool vertical, bool backwards, uint32_t selector, void* data);

 private:
  // A child's width before the share-out: kept, uniform, or its default within `available`.
  int32_t measuredWidth(FXWindow* child, int32_t uniformWidth, int32_t available);
  void paintWithWindowlessChildren(const FXRectangle& rectangle, FXPaintDevice* device);
  // The paint operation the theme chose, then the windowless children.
  void paintAll(FXPaintDevice* device, const FXRectangle& rectangle);
};
