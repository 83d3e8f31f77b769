#pragma once
// A packer that lays its children out in rows (columns when it stands at a left or right side)
// and wraps them when a row is full. It moves between its dock site (the dry dock, a composite it
// sits in at one of four sides) and a floating shell (the wet dock), by command or by dragging a
// grip child, while an outline on the root follows the pointer and snaps to the site's sides.
// The docks own nothing of the bar beyond being its parent. GUI thread only.

#include <cstdint>

#include "toolkit/draw/rectangle.h"
#include "toolkit/layout/packer.h"

struct FXEvent;

class FXToolbar : public FXPacker {
  FX_CLASS(FXToolbar)

 public:
  enum : uint32_t {
    IdUndock = FXWindow::IdLast,
    IdDockTop,
    IdDockBottom,
    IdDockLeft,
    IdDockRight,
    IdToolbarGrip,
    IdLast,
  };

  // The bar's sides: the low two bits of its options.
  enum : uint32_t { SideTop = 0, SideBottom = 1, SideLeft = 2, SideRight = 3 };

  // "After" for dock: before the site's first child that stretches both ways, else last.
  static FXWindow* defaultAfter() { return reinterpret_cast<FXWindow*>(~uintptr_t(0)); }

  FXToolbar();
  // Two sites: the parent is the dry dock; it can float in `wetDock`.
  FXToolbar(FXComposite* parent, FXComposite* wetDock, uint32_t options, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
            int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  // One site: neither dock; dock commands only move it within its parent.
  FXToolbar(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
            int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
            int32_t hSpacing, int32_t vSpacing);
  ~FXToolbar() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  int32_t defaultWidthForHeight(int32_t height) override;

  // Docks at `side` after `after` (null: first; defaultAfter(): the default place), moving into
  // the dry dock when floating.
  virtual void dock(uint32_t side, FXWindow* after);
  // Floats in the wet dock near where the bar was; nothing without one or when floating.
  virtual void undock();

  void setDryDock(FXComposite* site);
  void setWetDock(FXComposite* shell);
  FXComposite* getDryDock() const { return dryDock; }
  FXComposite* getWetDock() const { return wetDock; }
  bool isDocked() const { return parent != wetDock; }
  // Rewrites the layout hints so that the bar keeps its placement over a change of orientation.
  void setDockSide(uint32_t side);
  uint32_t getDockSide() const { return options & SideMask; }
  bool isVertical() const { return (options & LayoutHorizontalSide) != 0; }

  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdUndock(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdDockSide(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUndock(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDockSide(FXObject* sender, uint32_t selector, void* data);
  int32_t onBeginDragGrip(FXObject* sender, uint32_t selector, void* data);
  int32_t onDraggedGrip(FXObject* sender, uint32_t selector, void* data);
  int32_t onEndDragGrip(FXObject* sender, uint32_t selector, void* data);

  // The drag's state, for tests: the outline last drawn (root coordinates) and where the drag
  // would end now.
  const FXRectangle& getOutline() const { return outline; }
  FXWindow* getDockAfter() const { return dockAfter; }
  uint32_t getDragSide() const { return dockSide; }
  bool isDockingDrag() const { return docking; }

 private:
  static constexpr uint32_t SideMask = 0x3;
  // A child with both marks the site's centre: docking stops before it.
  static constexpr uint32_t StretchBoth = LayoutStretchX | LayoutStretchY;

  // A child's size under the bar's rule: a grip its own default size, others kept, uniform or
  // default (the height for the width found).
  void childSize(FXWindow* child, int32_t uniformW, int32_t uniformH, int32_t& w, int32_t& h);
  // Calls visit(child, w, h) for each shown child with its size under the rule above.
  template <class Visit>
  void forEachChildSize(Visit visit);
  // Rows needed for `available` width (or columns for a height when `columns`).
  int32_t countLines(int32_t available, bool columns);
  // The child of the parent before which the default place lies, as an "after" sibling.
  FXWindow* defaultAfterIn(FXWindow* site);

  // Drag helpers: the grip's press point and place in the bar give the proposed bar corner.
  void proposedCorner(FXWindow* grip, const FXEvent* event, int32_t& x, int32_t& y);
  void proposeDocking(FXWindow* site, FXRectangle& rect, int32_t x, int32_t y);
  // Sizes the bar would take docked at `side` in a free area of `freeW` x `freeH`, with the
  // stretch answer telling whether it fills the free length.
  void sizeAtSide(uint32_t side, int32_t freeW, int32_t freeH, int32_t& w, int32_t& h,
                  bool& stretched);
  // Draws (and so erases) the outline with exclusive-or on the root, children not clipped.
  void drawOutline();
  void moveOutline(const FXRectangle& rect);

  FXComposite* dryDock = nullptr;
  FXComposite* wetDock = nullptr;
  FXRectangle outline;
  FXWindow* dockAfter = nullptr;
  uint32_t dockSide = 0;
  bool docking = false;
};

// The hints `hints` become at `side`: placement and stretch bits turn with the orientation,
// the kept-size bits stay.
uint32_t fxtoolbarhintsforside(uint32_t hints, uint32_t side);
