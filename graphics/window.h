#pragma once
// The window tree: with no window server the layer itself keeps the stacking of the windows on
// the screen, the region of the screen whose pixels are up to date (the valid region), and turns
// what is out of date into expose events, one window at a time. The toolkit owns each node's
// storage; events go out through the event callback. GUI thread only.

#include <memory>

#include "graphics/context.h"
#include "graphics/input_event.h"
#include "graphics/region.h"

struct GrChildIndex;

class GrWindow {
 public:
  static constexpr int kVisible = 1;
  // The whole area already left the valid region: further damage is skipped until an expose.
  static constexpr int kWhollyDamaged = 4;
  static constexpr int kShadowOn = 8;
  // A child may carry kWhollyDamaged: an expose has children to look at.
  static constexpr int kChildDamaged = 16;
  // How far the shadow lies right of and below the shape.
  static constexpr int kShadowOffset = 5;

  GrWindow();
  ~GrWindow();
  GrWindow(const GrWindow&) = delete;
  GrWindow& operator=(const GrWindow&) = delete;

  // Makes `node` an invisible topmost child of `parent`; a negative size counts as 0.
  static void create(GrWindow* node, GrWindow* parent, int x, int y, int width, int height,
                     void* owner);
  // The children must be gone already.
  void destroy();
  void show();
  void hide();
  void move(int x, int y);
  // A move under a viewport: the up-to-date pixels of the window and its children that stay in
  // view are copied on the screen and only the rest is damaged. Falls back to `move` where
  // pixels cannot travel (its own shadow, redirection, nothing valid); a step as wide as the view
  // keeps nothing and damages as `move` does.
  void moveKeepingPixels(int x, int y);
  // The shape in window coordinates. Nothing for the root.
  void setGeometry(const GrRegion& shape);
  void setShadow(bool on);
  void raise();
  void lower();
  void reparent(GrWindow* parent);
  // The rectangle in window coordinates.
  void damageRect(const GrRect& rect);
  // The toolkit's repaint without the event loop: the visible part of `region` (window
  // coordinates) is damaged and every pending expose goes to the event callback before return.
  void repaintNow(const GrRegion& region);
  // Moves the window's own pixels within the rectangle (window coordinates) by (dx, dy) on the
  // screen, as far as both places show the window up to date, and damages the rest of the
  // rectangle: what came into view, and what lay under other windows, shadows or children.
  void scrollRect(const GrRect& rect, int dx, int dy);
  // Force also damages a window that counts as wholly damaged.
  void damageTree(bool force);
  // The visible part of the window and its children leaves the valid region in one walk, as a
  // damageRect over the window and over each child would; their own damage is then skipped
  // until an expose. Not for a window with a shadow.
  void damageWithChildren();
  // The redirect context while one is set; else a new screen context over the visible area
  // (children excluded, shadow included) that the caller gives back to releaseContext.
  GrContext* getContext();
  void releaseContext(GrContext* context);
  // A new screen context over the visible area with the children's, without shadows; the
  // caller deletes it.
  GrContext* getContextWithChildren();

  void* owner() const { return owner_; }
  // Re-points the back pointer, for a node whose owner changes after create (the root).
  void setOwner(void* owner) { owner_ = owner; }
  const GrRect& rect() const { return rect_; }
  const GrRegion& shape() const { return shape_; }
  const GrRegion* shadow() const { return shadow_.get(); }
  int flags() const { return flags_; }
  GrWindow* parent() const { return parent_; }
  GrWindow* firstChild() const { return firstChild_; }
  GrWindow* lastChild() const { return lastChild_; }
  GrWindow* previousSibling() const { return previous_; }
  GrWindow* nextSibling() const { return next_; }
  bool visible() const { return flags_ & kVisible; }

 private:
  friend struct GrWindowTree;

  void linkFirst(GrWindow* parent);
  void linkLast(GrWindow* parent);
  void unlink();
  void restack(bool toTop);
  void moveKeepingNothing(int dx, int dy, GrRegion& before);
  void copyKeptPixels(GrRegion& kept, int dx, int dy, GrRegion& moved);
  void moveShownPixels(const GrRegion& shown, const GrRegion& wanted, int dx, int dy,
                       GrRegion& moved);
  void damage();
  void damageRegion(const GrRegion& windowArea);
  void translateTree(int dx, int dy);
  void rebuildShadow();
  void sendEvent(int code, const GrRect& rect);
  bool countsWhollyDamaged() const;
  void markWhollyDamaged();
  bool coveredBySiblingsAbove() const;

  // Where the children lie, for a parent of many; built on demand (see GrWindowTree::childAt).
  mutable std::unique_ptr<GrChildIndex> childIndex_;
  void* owner_ = nullptr;
  GrRect rect_;
  GrRegion shape_;
  std::unique_ptr<GrRegion> shadow_;
  GrContext* redirect_ = nullptr;
  int flags_ = 0;
  // Whether a visible sibling stacked above reaches this window, as of the tree's change count
  // in `coverCheckedAt_` (0: never checked). A repaint asks once per window, not once per call.
  mutable unsigned coverCheckedAt_ = 0;
  mutable bool coveredAbove_ = false;
  // The visible area with shadows, children excluded, as of the tree's change count in
  // `shownAt_` (0: never worked out): each repaint's exposes and contexts ask for it again.
  mutable unsigned shownAt_ = 0;
  mutable GrRegion shown_;
  GrWindow* parent_ = nullptr;
  GrWindow* firstChild_ = nullptr;
  GrWindow* lastChild_ = nullptr;
  GrWindow* previous_ = nullptr;
  GrWindow* next_ = nullptr;
};

// The deepest visible window at the point (counting shadows when asked); none outside the screen.
GrWindow* GrWindowAt(int x, int y, bool withShadows);
// Whether an expose is pending (only while the console is active); with a record, takes the
// first one into it.
bool GrTakeExpose(GrInputEvent* event);
// Passes every pending expose to the event callback at once. The arguments are the toolkit's
// and not used: every pending expose goes out.
void GrFlushExposes(GrWindow* window, const GrRegion* region);
GrWindow* GrRootWindow();

// Screen start-up's side of the tree.
// The root becomes visible with the screen's size and everything is invalid.
void GrOpenRootWindow();
// After a mode read: everything is invalid; a new size is fitted and reported with 260.
void GrFitRootWindow();
// At close: the root is hidden, its regions freed and the event callback forgotten.
void GrResetRootWindow();
// The valid region, for tests and the console-switch handler.
const GrRegion& GrValidRegion();
// The rest of the screen, kept up to date between exposes; for tests.
const GrRegion& GrInvalidRegion();
