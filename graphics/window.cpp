#include "graphics/window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "graphics/image.h"
#include "graphics/screen.h"

namespace {

GrWindow rootWindow;
// The screen's up-to-date part and its complement. The invalid region is kept up to date at every
// change, so an expose takes its next area without working out the complement again; the valid
// region is worked out from it after exposes, when damage next needs it.
GrRegion validRegion;
GrRegion invalidRegion;
bool validStale = false;
// Counts the changes to stacking, visibility and geometry anywhere in the tree; cached answers
// about siblings hold while it stands still.
unsigned treeChanges = 1;

void noteTreeChange() {
  if (++treeChanges == 0) treeChanges = 1;
}

GrRect screenRect() { return GrRect{0, 0, grScreen.width, grScreen.height}; }

GrRect offsetRect(const GrRect& rect, int dx, int dy) {
  return GrRect{rect.x1 + dx, rect.y1 + dy, rect.x2 + dx, rect.y2 + dy};
}

GrRect boundsOf(const GrRegion& region) {
  GrRect bounds;
  region.getBounds(bounds);
  return bounds;
}

const GrRegion& currentValid() {
  if (validStale) {
    validRegion.setRect(screenRect());
    validRegion.subtract(invalidRegion);
    validStale = false;
  }
  return validRegion;
}

// `area` lies within the screen.
void invalidate(const GrRegion& area) {
  currentValid();
  validRegion.subtract(area);
  invalidRegion.unite(area);
}

void validate(const GrRegion& area) {
  invalidRegion.subtract(area);
  validStale = true;
}

void invalidateAll() {
  validRegion.init();
  invalidRegion.setRect(screenRect());
  validStale = false;
}

bool nothingValid() { return !currentValid().hasArea(); }

}  // namespace

// The visible children of a parent of many, by the cells of a grid over their bounds, each cell
// listing the children that reach into it in stacking order: a lookup at a point looks only at
// the few children of its cell. Holds while the tree's change count stands still.
struct GrChildIndex {
  static constexpr int kCells = 16;
  // Fewer children are walked: a grid would not pay for its building.
  static constexpr int kFewChildren = 24;

  unsigned builtAt = 0;
  bool few = true;
  GrRect bounds;
  int cellWidth = 1;
  int cellHeight = 1;
  // Cell c lists entries[cellStart[c] .. cellStart[c + 1]).
  std::vector<int> cellStart;
  std::vector<GrWindow*> entries;

  void build(const GrWindow& parent);
  // The cells a rectangle covers within the bounds; false when it misses them.
  bool cellsOf(const GrRect& r, int& cx1, int& cy1, int& cx2, int& cy2) const;
  int cellAt(int x, int y) const {
    return (y - bounds.y1) / cellHeight * kCells + (x - bounds.x1) / cellWidth;
  }
};

GrWindow::GrWindow() = default;
GrWindow::~GrWindow() = default;

// The tree's own operations on the nodes' private state.
struct GrWindowTree {
  // The part of the screen where `window` shows: its shape (with its shadow when shadows count)
  // within every ancestor's visible area, less the visible siblings listed before it and its
  // own children up to `stop`. Built from the window's own shape outwards, so each sibling
  // taken away meets a small area and most are passed over on their bounds. With `within`
  // (screen coordinates) the result is only that part, found the cheaper for starting small.
  static void visibleArea(const GrWindow& window, bool validOnly, bool withShadows,
                          const GrWindow* stop, GrRegion& area,
                          const GrRegion* within = nullptr) {
    area.init();
    for (const GrWindow* node = &window; node; node = node->parent_) {
      if (!node->visible()) return;
    }
    if (!window.parent_) {
      if (validOnly)
        area.assign(currentValid());
      else
        area.setRect(screenRect());
      if (within) area.intersect(*within);
    } else {
      ownArea(window, withShadows, area);
      if (within) area.intersect(*within);
      for (const GrWindow* node = &window; node->parent_ && area.hasArea(); node = node->parent_) {
        const GrWindow& parent = *node->parent_;
        if (parent.parent_) intersectOwn(parent, withShadows, area);
        if (node->coveredBySiblingsAbove()) subtractChildren(parent, withShadows, node, area);
      }
      if (validOnly)
        area.intersect(currentValid());
      else
        area.intersectRect(screenRect());
    }
    subtractChildren(window, withShadows, stop, area);
  }

  // What the window shows on the screen (shadow in, children out); holds while the tree stands
  // still, so a repaint of an unchanged tree finds it worked out.
  static const GrRegion& shownArea(const GrWindow& window) {
    if (window.shownAt_ != treeChanges) {
      visibleArea(window, false, true, nullptr, window.shown_);
      window.shownAt_ = treeChanges;
    }
    return window.shown_;
  }

  // The screen area of the window with its children, clipped by its parents and the windows
  // above. Without shadows counts shaded pixels too (they need a repaint).
  static void treeArea(const GrWindow& window, bool withShadows, GrRegion& area) {
    visibleArea(window, false, withShadows, window.firstChild_, area);
  }

  // Whether counting shadows could change the window's tree area, whose bounds are `seen`: a
  // shadow of a window stacked above it or above an ancestor reaches them, or the window reaches
  // into an ancestor's shadow (which the shaded area counts as the ancestor's own).
  static bool shadowFallsOn(const GrWindow& window, const GrRect& seen) {
    GrRect clip = window.rect_;
    for (const GrWindow* node = &window; node->parent_; node = node->parent_) {
      const GrWindow& parent = *node->parent_;
      if (parent.shadow_ && parent.parent_) {
        GrRegion under;
        under.assign(*parent.shadow_);
        under.intersectRect(clip);
        if (under.hasArea()) return true;
      }
      for (const GrWindow* sibling = parent.firstChild_; sibling && sibling != node;
           sibling = sibling->next_) {
        if (sibling->shadow_ && sibling->visible() && reaches(*sibling, true, seen)) return true;
      }
      clip = GrRect{std::max(clip.x1, parent.rect_.x1), std::max(clip.y1, parent.rect_.y1),
                    std::min(clip.x2, parent.rect_.x2), std::min(clip.y2, parent.rect_.y2)};
      if (clip.x1 >= clip.x2 || clip.y1 >= clip.y2) return false;
    }
    return false;
  }

  static void ownArea(const GrWindow& window, bool withShadows, GrRegion& area) {
    area.assign(window.shape_);
    if (withShadows && window.shadow_) area.unite(*window.shadow_);
  }

  static void intersectOwn(const GrWindow& window, bool withShadows, GrRegion& area) {
    if (withShadows && window.shadow_) {
      GrRegion own;
      ownArea(window, withShadows, own);
      area.intersect(own);
    } else {
      area.intersect(window.shape_);
    }
  }

  // Whether the window (and its shadow when shadows count) reaches into `bounds`: the rectangle
  // bounds the shape, and the shadow lies within it moved by the shadow offset.
  static bool reaches(const GrWindow& window, bool withShadows, const GrRect& bounds) {
    GrRect r = window.rect_;
    if (withShadows && window.shadow_) {
      r.x2 += GrWindow::kShadowOffset;
      r.y2 += GrWindow::kShadowOffset;
    }
    return r.x1 < bounds.x2 && bounds.x1 < r.x2 && r.y1 < bounds.y2 && bounds.y1 < r.y2;
  }

  // Takes away the visible children of `parent` stacked above `stop` (listed before it).
  static void subtractChildren(const GrWindow& parent, bool withShadows, const GrWindow* stop,
                               GrRegion& area) {
    if (!area.hasArea()) return;
    const GrRect bounds = boundsOf(area);
    for (const GrWindow* child = parent.firstChild_; child && child != stop && area.hasArea();
         child = child->next_) {
      if (!child->visible() || !reaches(*child, withShadows, bounds)) continue;
      area.subtract(child->shape_);
      if (withShadows && child->shadow_) area.subtract(*child->shadow_);
    }
  }

  // Whether the point lies in the visible child (or its shadow when shadows count).
  static bool hits(const GrWindow& child, int x, int y, bool withShadows) {
    const GrRect point{x, y, x + 1, y + 1};
    return child.visible() && reaches(child, withShadows, point) &&
           (child.shape_.contains(x, y) ||
            (withShadows && child.shadow_ && child.shadow_->contains(x, y)));
  }

  // The topmost visible child of `parent` at the point; none when no child holds it.
  static GrWindow* childAt(const GrWindow& parent, int x, int y, bool withShadows) {
    if (!parent.firstChild_) return nullptr;
    if (!parent.childIndex_) parent.childIndex_ = std::make_unique<GrChildIndex>();
    GrChildIndex& index = *parent.childIndex_;
    if (index.builtAt != treeChanges) index.build(parent);
    if (index.few) {
      for (GrWindow* child = parent.firstChild_; child; child = child->next_)
        if (hits(*child, x, y, withShadows)) return child;
      return nullptr;
    }
    const GrRect& b = index.bounds;
    if (x < b.x1 || y < b.y1 || x >= b.x2 || y >= b.y2) return nullptr;
    const int cell = index.cellAt(x, y);
    for (int at = index.cellStart[size_t(cell)]; at < index.cellStart[size_t(cell) + 1]; ++at) {
      GrWindow* child = index.entries[size_t(at)];
      if (hits(*child, x, y, withShadows)) return child;
    }
    return nullptr;
  }

  // The area a visible child may answer for at a point: its bounds with room for a shadow.
  static GrRect reach(const GrWindow& child) {
    GrRect r = child.rect_;
    if (child.shadow_) {
      r.x2 += GrWindow::kShadowOffset;
      r.y2 += GrWindow::kShadowOffset;
    }
    return r;
  }

  static void clearWhollyDamaged(GrWindow& window) {
    window.flags_ &= ~GrWindow::kWhollyDamaged;
    for (GrWindow* child = window.firstChild_; child; child = child->next_)
      clearWhollyDamaged(*child);
  }

  // An expose takes area out of the invalid part: the window, its ancestors and the flagged
  // subtrees below them may be damaged again. Only nodes told of a flagged child look at their
  // children.
  static void clearDamageFlags(GrWindow& window) {
    for (GrWindow* node = &window; node; node = node->parent_) {
      node->flags_ &= ~GrWindow::kWhollyDamaged;
      if (!(node->flags_ & GrWindow::kChildDamaged)) continue;
      node->flags_ &= ~GrWindow::kChildDamaged;
      for (GrWindow* child = node->firstChild_; child; child = child->next_) {
        if (child->flags_ & GrWindow::kWhollyDamaged) clearWhollyDamaged(*child);
      }
    }
  }

  // A window moved within its parent, its children with it. Only what its place can change is
  // worked out again: the answers of its own tree, of its parent, and of the siblings stacked
  // below it with their trees. The rest of the screen keeps them, so the exposes that follow a
  // scroll step do not recompute every window's visible area.
  static void forgetAfterMove(GrWindow& window) {
    forgetTree(window);
    GrWindow* parent = window.parent_;
    if (!parent) return;
    parent->shownAt_ = 0;
    if (parent->childIndex_) parent->childIndex_->builtAt = 0;
    for (GrWindow* below = window.next_; below; below = below->next_) forgetTree(*below);
  }

  static void forgetTree(GrWindow& window) {
    window.shownAt_ = 0;
    window.coverCheckedAt_ = 0;
    if (window.childIndex_) window.childIndex_->builtAt = 0;
    for (GrWindow* child = window.firstChild_; child; child = child->next_) forgetTree(*child);
  }

  // The part of the window's rectangle inside its parent's, when its shape is that rectangle and
  // the parent is no screen. Such a window shows that part less what its ancestors and the windows
  // above take away, wherever it lies: a move that keeps the part keeps the tree area.
  static bool partInParent(const GrWindow& window, GrRect& part) {
    const GrWindow* parent = window.parent_;
    if (!parent || !parent->parent_ || !window.shape_.containsRect(window.rect_)) return false;
    const GrRect& r = window.rect_;
    const GrRect& p = parent->rect_;
    part = GrRect{std::max(r.x1, p.x1), std::max(r.y1, p.y1), std::min(r.x2, p.x2),
                  std::min(r.y2, p.y2)};
    return part.x1 < part.x2 && part.y1 < part.y2;
  }

  // After a move: whether the window's part in its parent is still `before`.
  static bool keepsPartInParent(const GrWindow& window, const GrRect& before) {
    GrRect now;
    return partInParent(window, now) && now.x1 == before.x1 && now.y1 == before.y1 &&
           now.x2 == before.x2 && now.y2 == before.y2;
  }

  // `after` is the tree area of a window just moved. Without children, and with no shadow on
  // it, that is what the window shows: kept for the exposes and contexts that follow.
  static void keepShownAfterMove(const GrWindow& window, const GrRegion& after) {
    if (window.firstChild_ || window.shadow_ || shadowFallsOn(window, boundsOf(after))) return;
    window.shown_.assign(after);
    window.shownAt_ = treeChanges;
  }

  static void redirect(GrWindow& window, GrContext* context) { window.redirect_ = context; }
  static void forgetChildren() {
    rootWindow.firstChild_ = rootWindow.lastChild_ = nullptr;
    noteTreeChange();
  }
  static void resetRoot(int width, int height) {
    noteTreeChange();
    rootWindow.rect_ = GrRect{0, 0, width, height};
    rootWindow.shape_.setRect(rootWindow.rect_);
  }
  static void setRootVisible(bool visible) {
    noteTreeChange();
    if (visible)
      rootWindow.flags_ = GrWindow::kVisible;
    else
      rootWindow.flags_ = 0;
  }
};

void GrWindow::create(GrWindow* node, GrWindow* parent, int x, int y, int width, int height,
                      void* owner) {
  node->owner_ = owner;
  node->rect_ = GrRect{x, y, x + (width < 0 ? 0 : width), y + (height < 0 ? 0 : height)};
  node->shape_.setRect(node->rect_);
  node->shadow_.reset();
  node->redirect_ = nullptr;
  node->flags_ = 0;
  node->firstChild_ = node->lastChild_ = nullptr;
  node->linkFirst(parent);
  node->sendEvent(GrEventWindowCreated, node->rect_);
  node->sendEvent(GrEventGeometry, node->rect_);
}

void GrWindow::destroy() {
  sendEvent(GrEventWindowDestroyed, rect_);
  damage();
  unlink();
  shadow_.reset();
  shape_.free();
  shown_.free();
  shownAt_ = 0;
}

void GrWindow::show() {
  if (visible()) return;
  flags_ &= ~kWhollyDamaged;
  flags_ |= kVisible;
  noteTreeChange();
  damage();
  sendEvent(GrEventWindowShown, rect_);
}

void GrWindow::hide() {
  if (!visible()) return;
  damage();
  flags_ &= ~(kVisible | kWhollyDamaged);
  noteTreeChange();
  sendEvent(GrEventWindowHidden, rect_);
}

void GrWindow::move(int x, int y) {
  if (rect_.x1 == x && rect_.y1 == y) return;
  damage();
  translateTree(x - rect_.x1, y - rect_.y1);
  noteTreeChange();
  flags_ &= ~kWhollyDamaged;
  damage();
  sendEvent(GrEventGeometry, boundsOf(shape_));
}

void GrWindow::moveKeepingPixels(int x, int y) {
  const int dx = x - rect_.x1;
  const int dy = y - rect_.y1;
  if (dx == 0 && dy == 0) return;
  if (!visible() || countsWhollyDamaged() || shadow_ || redirect_ || nothingValid())
    return move(x, y);
  GrRegion before;
  GrWindowTree::treeArea(*this, false, before);
  const GrRect seen = boundsOf(before);
  if (std::abs(dx) >= seen.x2 - seen.x1 || std::abs(dy) >= seen.y2 - seen.y1)
    return moveKeepingNothing(dx, dy, before);
  // Shaded pixels are darkened and must not travel; unless a shadow falls on the area, shaded
  // and unshaded areas agree.
  const bool shaded = GrWindowTree::shadowFallsOn(*this, seen);
  GrRegion kept;
  if (shaded)
    GrWindowTree::treeArea(*this, true, kept);
  else
    kept.assign(before);
  kept.intersect(currentValid());
  GrRect part;
  const bool plain = GrWindowTree::partInParent(*this, part);
  translateTree(dx, dy);
  GrWindowTree::forgetAfterMove(*this);
  const bool sameArea = plain && GrWindowTree::keepsPartInParent(*this, part);
  GrRegion after;
  if (sameArea)
    after.assign(before);
  else
    GrWindowTree::treeArea(*this, false, after);
  GrWindowTree::keepShownAfterMove(*this, after);
  GrRegion moved;
  if (shaded)
    GrWindowTree::treeArea(*this, true, moved);
  else
    moved.assign(after);
  copyKeptPixels(kept, dx, dy, moved);
  if (!sameArea) before.unite(after);
  before.subtract(moved);
  invalidate(before);
  sendEvent(GrEventGeometry, boundsOf(shape_));
}

// A step as wide as the view keeps nothing: what `move` does, with the area before the move
// already worked out.
void GrWindow::moveKeepingNothing(int dx, int dy, GrRegion& before) {
  GrRect part;
  const bool plain = GrWindowTree::partInParent(*this, part);
  translateTree(dx, dy);
  GrWindowTree::forgetAfterMove(*this);
  if (plain && GrWindowTree::keepsPartInParent(*this, part)) {
    GrWindowTree::keepShownAfterMove(*this, before);
  } else {
    GrRegion after;
    GrWindowTree::treeArea(*this, false, after);
    GrWindowTree::keepShownAfterMove(*this, after);
    before.unite(after);
  }
  invalidate(before);
  markWhollyDamaged();
  sendEvent(GrEventGeometry, boundsOf(shape_));
}

namespace {

// Copies the screen's pixels by (dx, dy) into `moved`, within a screen context over `area`
// (which holds both the source and `moved`); `moved` is left empty when the screen cannot copy.
void copyScreenPixels(const GrRegion& area, int dx, int dy, GrRegion& moved) {
  std::unique_ptr<GrContext> screen = grScreen.screenContextFactory(area, 0, 0);
  screen->setClipRegion(moved);
  if (!screen->copyArea(offsetRect(boundsOf(moved), -dx, -dy), dx, dy)) moved.init();
}

}  // namespace

// `kept` is the up-to-date, unshaded screen area before a move by (dx, dy); `moved` comes in as
// the unshaded area after it and leaves as where the kept pixels went.
void GrWindow::copyKeptPixels(GrRegion& kept, int dx, int dy, GrRegion& moved) {
  kept.translate(dx, dy);
  moved.intersect(kept);
  if (!moved.hasArea()) return;
  if (!grScreen.screenContextFactory) return moved.init();
  kept.translate(-dx, -dy);
  kept.unite(moved);
  copyScreenPixels(kept, dx, dy, moved);
}

void GrWindow::setGeometry(const GrRegion& shape) {
  if (!parent_) return;
  damage();
  shape_.assign(shape);
  shape_.translate(rect_.x1, rect_.y1);
  shape_.getBounds(rect_);
  if (shadow_) rebuildShadow();
  noteTreeChange();
  flags_ &= ~kWhollyDamaged;
  damage();
  sendEvent(GrEventGeometry, rect_);
}

void GrWindow::setShadow(bool on) {
  if (on) {
    if (shadow_) return;
    shadow_ = std::make_unique<GrRegion>();
    rebuildShadow();
    noteTreeChange();
    flags_ = (flags_ | kShadowOn) & ~kWhollyDamaged;
    damage();
    return;
  }
  if (!(flags_ & kShadowOn)) return;
  damage();
  shadow_.reset();
  flags_ &= ~kShadowOn;
  noteTreeChange();
}

void GrWindow::raise() {
  if (parent_ && parent_->firstChild_ != this) restack(true);
}

void GrWindow::lower() {
  if (parent_ && parent_->lastChild_ != this) restack(false);
}

// Raised, the part that was covered and shows now is damaged; lowered, the part that showed and
// is covered now (the windows above repaint it).
void GrWindow::restack(bool toTop) {
  GrRegion before;
  GrWindowTree::visibleArea(*this, false, true, firstChild_, before);
  GrWindow* parent = parent_;
  unlink();
  if (toTop)
    linkFirst(parent);
  else
    linkLast(parent);
  GrRegion after;
  GrWindowTree::visibleArea(*this, false, true, firstChild_, after);
  if (toTop) {
    after.subtract(before);
    invalidate(after);
  } else {
    before.subtract(after);
    invalidate(before);
  }
}

void GrWindow::reparent(GrWindow* parent) {
  unlink();
  linkFirst(parent);
}

void GrWindow::damageRect(const GrRect& rect) {
  GrRegion area;
  area.setRect(rect);
  damageRegion(area);
}

void GrWindow::repaintNow(const GrRegion& region) {
  damageRegion(region);
  GrFlushExposes(this, &region);
}

void GrWindow::damageRegion(const GrRegion& windowArea) {
  // Nothing valid is left to take away (a redraw of a whole tree damages every window in turn).
  if (nothingValid() || countsWhollyDamaged()) return;
  GrRegion wanted;
  wanted.assign(windowArea);
  wanted.translate(rect_.x1, rect_.y1);
  GrRegion area;
  GrWindowTree::visibleArea(*this, true, false, nullptr, area, &wanted);
  invalidate(area);
}

void GrWindow::damageWithChildren() {
  if (nothingValid() || shadow_) return;
  damage();
}

void GrWindow::damageTree(bool force) {
  if (!force && countsWhollyDamaged()) return;
  GrRegion area;
  GrWindowTree::visibleArea(*this, false, true, firstChild_, area);
  invalidate(area);
  markWhollyDamaged();
}

void GrWindow::scrollRect(const GrRect& rect, int dx, int dy) {
  if (nothingValid() || countsWhollyDamaged()) return;
  GrRegion wanted;
  wanted.setRect(offsetRect(rect, rect_.x1, rect_.y1));
  GrRegion stale;
  GrWindowTree::visibleArea(*this, true, false, nullptr, stale, &wanted);
  if (!stale.hasArea()) return;
  GrRegion moved;
  if (dx != 0 || dy != 0) moveShownPixels(stale, wanted, dx, dy, moved);
  stale.subtract(moved);
  invalidate(stale);
}

// `shown` is where the window's pixels within `wanted` show up to date. Of those, the ones that
// no shadow darkens move; `moved` becomes the part of the screen they went to.
void GrWindow::moveShownPixels(const GrRegion& shown, const GrRegion& wanted, int dx, int dy,
                               GrRegion& moved) {
  if (redirect_ || !grScreen.screenContextFactory) return;
  GrRegion plain;
  GrWindowTree::visibleArea(*this, true, true, nullptr, plain, &wanted);
  plain.intersect(shown);
  moved.assign(plain);
  moved.translate(dx, dy);
  moved.intersect(plain);
  if (!moved.hasArea()) return;
  copyScreenPixels(plain, dx, dy, moved);
}

GrContext* GrWindow::getContext() {
  if (redirect_) return redirect_;
  return grScreen.screenContextFactory(GrWindowTree::shownArea(*this), rect_.x1, rect_.y1)
      .release();
}

void GrWindow::releaseContext(GrContext* context) {
  if (context != redirect_) delete context;
}

GrContext* GrWindow::getContextWithChildren() {
  GrRegion area;
  GrWindowTree::visibleArea(*this, false, false, firstChild_, area);
  return grScreen.screenContextFactory(area, rect_.x1, rect_.y1).release();
}

void GrWindow::linkFirst(GrWindow* parent) {
  noteTreeChange();
  parent_ = parent;
  previous_ = nullptr;
  next_ = nullptr;
  if (!parent) return;
  next_ = parent->firstChild_;
  if (next_)
    next_->previous_ = this;
  else
    parent->lastChild_ = this;
  parent->firstChild_ = this;
}

void GrWindow::linkLast(GrWindow* parent) {
  noteTreeChange();
  parent_ = parent;
  next_ = nullptr;
  previous_ = parent->lastChild_;
  if (previous_)
    previous_->next_ = this;
  else
    parent->firstChild_ = this;
  parent->lastChild_ = this;
}

void GrWindow::unlink() {
  noteTreeChange();
  if (parent_) {
    if (previous_)
      previous_->next_ = next_;
    else
      parent_->firstChild_ = next_;
    if (next_)
      next_->previous_ = previous_;
    else
      parent_->lastChild_ = previous_;
  }
  parent_ = previous_ = next_ = nullptr;
}

void GrWindow::damage() {
  if (countsWhollyDamaged()) return;
  // A hidden window covers nothing on the screen: moving and sizing a tree before it is shown
  // skips the region work.
  if (visible()) {
    GrRegion area;
    GrWindowTree::visibleArea(*this, true, shadow_ != nullptr, firstChild_, area);
    invalidate(area);
  }
  markWhollyDamaged();
}

void GrWindow::markWhollyDamaged() {
  flags_ |= kWhollyDamaged;
  if (parent_) parent_->flags_ |= kChildDamaged;
}

bool GrWindow::coveredBySiblingsAbove() const {
  if (coverCheckedAt_ == treeChanges) return coveredAbove_;
  GrRect own = rect_;
  if (shadow_) {
    own.x2 += kShadowOffset;
    own.y2 += kShadowOffset;
  }
  coveredAbove_ = false;
  for (const GrWindow* sibling = parent_ ? parent_->firstChild_ : nullptr;
       sibling && sibling != this; sibling = sibling->next_) {
    if (sibling->visible() && GrWindowTree::reaches(*sibling, true, own)) {
      coveredAbove_ = true;
      break;
    }
  }
  coverCheckedAt_ = treeChanges;
  return coveredAbove_;
}

void GrWindow::translateTree(int dx, int dy) {
  rect_ = offsetRect(rect_, dx, dy);
  shape_.translate(dx, dy);
  if (shadow_) shadow_->translate(dx, dy);
  for (GrWindow* child = firstChild_; child; child = child->next_) child->translateTree(dx, dy);
}

void GrWindow::rebuildShadow() {
  shadow_->assign(shape_);
  shadow_->translate(kShadowOffset, kShadowOffset);
  shadow_->subtract(shape_);
}

void GrWindow::sendEvent(int code, const GrRect& rect) {
  GrInputEvent event;
  event.code = code;
  event.window = this;
  event.x1 = rect.x1;
  event.y1 = rect.y1;
  event.x2 = rect.x2;
  event.y2 = rect.y2;
  GrSendEvent(event);
}

bool GrWindow::countsWhollyDamaged() const {
  for (const GrWindow* node = this; node; node = node->parent_) {
    if (node->flags_ & kWhollyDamaged) return true;
  }
  return false;
}

namespace {

// The window under the first point of `left` and the part of `left` where it shows: an expose
// of that window.
GrWindow* takeExposeFrom(const GrRegion& left, bool withShadows, GrRegion& area) {
  int x = 0;
  int y = 0;
  left.firstPoint(x, y);
  GrWindow* window = GrWindowAt(x, y, withShadows);
  if (!window) window = &rootWindow;
  if (withShadows) {
    // Cut to the window's bounds first: the rest of a large `left` is passed over.
    const GrRegion& shown = GrWindowTree::shownArea(*window);
    area.setRect(boundsOf(shown));
    area.intersect(left);
    area.intersect(shown);
  } else {
    GrWindowTree::visibleArea(*window, false, withShadows, nullptr, area, &left);
  }
  return window;
}

void fillExpose(GrInputEvent& event, GrWindow& window, const GrRegion& area) {
  event = GrInputEvent{};
  event.code = GrEventExpose;
  event.window = &window;
  if (!area.hasArea()) return;
  const GrRect box = offsetRect(boundsOf(area), -window.rect().x1, -window.rect().y1);
  event.x1 = box.x1;
  event.y1 = box.y1;
  event.x2 = box.x2;
  event.y2 = box.y2;
}

// Darkens one piece of a shadow: the windows under it paint themselves into an image through
// their redirect context, black at alpha 40 goes over it, and the image goes to the screen.
void paintShadowPiece(const GrRegion& piece) {
  if (!piece.hasArea()) return;
  const GrRect box = boundsOf(piece);
  GrImage image;
  image.init(box.x2 - box.x1, box.y2 - box.y1, 0);
  std::unique_ptr<GrContextI> context = grScreen.imageContextFactory(image);
  GrRegion left;
  left.assign(piece);
  while (left.hasArea()) {
    GrRegion part;
    GrWindow* window = takeExposeFrom(left, false, part);
    if (!part.hasArea()) break;
    context->setBaseOrigin(window->rect().x1 - box.x1, window->rect().y1 - box.y1);
    GrRegion limit;
    limit.assign(part);
    limit.translate(-window->rect().x1, -window->rect().y1);
    context->setLimitRegion(limit);
    GrWindowTree::redirect(*window, context.get());
    GrInputEvent event;
    fillExpose(event, *window, part);
    GrSendEvent(event);
    GrWindowTree::redirect(*window, nullptr);
    left.subtract(part);
  }
  context->setBaseOrigin(-box.x1, -box.y1);
  context->setLimitRegion(piece);
  context->setForeground(0);
  GrRegion whole;
  whole.setRect(box);
  context->fillRegionAlpha(whole, 40);
  GrContext& screen = *grScreen.screenContext;
  screen.setClipRegion(piece);
  screen.drawImage(box, image, 0, 0);
  screen.resetClip();
  context.reset();
  image.release();
}

// The right strip, the bottom strip, then the rest, each painted within its own box.
void paintShadow(const GrWindow& window, const GrRegion& area) {
  const GrRect& r = window.rect();
  constexpr int k = GrWindow::kShadowOffset;
  const GrRect strips[] = {{r.x2, r.y1 + k, r.x2 + k, r.y2}, {r.x1 + k, r.y2, r.x2 + k, r.y2 + k}};
  GrRegion rest;
  rest.assign(area);
  for (const GrRect& strip : strips) {
    GrRegion piece;
    piece.assign(area);
    piece.intersectRect(strip);
    rest.subtractRect(strip);
    paintShadowPiece(piece);
  }
  paintShadowPiece(rest);
}

}  // namespace

void GrChildIndex::build(const GrWindow& parent) {
  builtAt = treeChanges;
  int count = 0;
  bounds = GrRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const GrWindow* child = parent.firstChild(); child; child = child->nextSibling()) {
    if (!child->visible()) continue;
    const GrRect r = GrWindowTree::reach(*child);
    if (r.x1 >= r.x2 || r.y1 >= r.y2) continue;
    bounds = GrRect{std::min(bounds.x1, r.x1), std::min(bounds.y1, r.y1),
                    std::max(bounds.x2, r.x2), std::max(bounds.y2, r.y2)};
    ++count;
  }
  few = count < kFewChildren;
  entries.clear();
  cellStart.clear();
  if (few) return;
  cellWidth = (bounds.x2 - bounds.x1 + kCells - 1) / kCells;
  cellHeight = (bounds.y2 - bounds.y1 + kCells - 1) / kCells;
  // Counted, then placed: each cell keeps the children in stacking order.
  cellStart.assign(kCells * kCells + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (GrWindow* child = parent.firstChild(); child; child = child->nextSibling()) {
      int cx1, cy1, cx2, cy2;
      if (!child->visible() || !cellsOf(GrWindowTree::reach(*child), cx1, cy1, cx2, cy2)) continue;
      for (int cy = cy1; cy <= cy2; ++cy) {
        for (int cx = cx1; cx <= cx2; ++cx) {
          const size_t cell = size_t(cy * kCells + cx);
          if (pass == 0)
            ++cellStart[cell + 1];
          else
            entries[size_t(fill[cell]++)] = child;
        }
      }
    }
    if (pass == 0) {
      for (size_t cell = 1; cell < cellStart.size(); ++cell) cellStart[cell] += cellStart[cell - 1];
      entries.resize(size_t(cellStart.back()));
    }
  }
}

bool GrChildIndex::cellsOf(const GrRect& r, int& cx1, int& cy1, int& cx2, int& cy2) const {
  if (r.x1 >= r.x2 || r.y1 >= r.y2) return false;
  cx1 = (std::max(r.x1, bounds.x1) - bounds.x1) / cellWidth;
  cy1 = (std::max(r.y1, bounds.y1) - bounds.y1) / cellHeight;
  cx2 = (std::min(r.x2, bounds.x2) - 1 - bounds.x1) / cellWidth;
  cy2 = (std::min(r.y2, bounds.y2) - 1 - bounds.y1) / cellHeight;
  return true;
}

GrWindow* GrWindowAt(int x, int y, bool withShadows) {
  if (x < 0 || y < 0 || x >= grScreen.width || y >= grScreen.height) return nullptr;
  GrWindow* window = &rootWindow;
  while (GrWindow* child = GrWindowTree::childAt(*window, x, y, withShadows)) window = child;
  return window;
}

bool GrTakeExpose(GrInputEvent* event) {
  if (!grScreen.consoleActive || !rootWindow.visible()) return false;
  if (!invalidRegion.hasArea()) return false;
  if (!event) return true;
  // A frame's shown area has several bands, whose buffers would be allocated and freed for each
  // expose of a repaint: the outermost take keeps them on this thread. A take inside it (a shadow's
  // windows painting) has its own.
  thread_local GrRegion kept;
  thread_local bool keptInUse = false;
  GrRegion own;
  const bool keeping = !keptInUse;
  GrRegion& area = keeping ? kept : own;
  keptInUse = true;
  struct Release {
    bool keeping;
    ~Release() {
      if (keeping) keptInUse = false;
    }
  } release{keeping};
  GrWindow* window = takeExposeFrom(invalidRegion, true, area);
  GrWindowTree::clearDamageFlags(*window);
  validate(area);
  if (window->shadow()) {
    GrRegion shadowed;
    shadowed.assign(area);
    shadowed.intersect(*window->shadow());
    if (shadowed.hasArea()) paintShadow(*window, shadowed);
    area.subtract(*window->shadow());
  }
  fillExpose(*event, *window, area);
  return true;
}

void GrFlushExposes(GrWindow*, const GrRegion*) {
  GrInputEvent event;
  while (GrTakeExpose(&event)) GrSendEvent(event);
}

GrWindow* GrRootWindow() { return &rootWindow; }

void GrOpenRootWindow() {
  GrWindowTree::resetRoot(grScreen.width, grScreen.height);
  GrWindowTree::setRootVisible(true);
  invalidateAll();
}

void GrFitRootWindow() {
  invalidateAll();
  const GrRect& r = rootWindow.rect();
  if (r.x2 == grScreen.width && r.y2 == grScreen.height && r.x1 == 0 && r.y1 == 0) return;
  GrWindowTree::resetRoot(grScreen.width, grScreen.height);
  GrInputEvent event;
  event.code = GrEventGeometry;
  event.window = &rootWindow;
  event.x2 = grScreen.width;
  event.y2 = grScreen.height;
  GrSendEvent(event);
}

void GrResetRootWindow() {
  GrSetEventCallback(nullptr);
  GrWindowTree::setRootVisible(false);
  GrWindowTree::forgetChildren();
  validRegion.free();
  invalidRegion.free();
  validStale = false;
  GrWindowTree::resetRoot(0, 0);
}

const GrRegion& GrValidRegion() { return currentValid(); }

const GrRegion& GrInvalidRegion() { return invalidRegion; }
