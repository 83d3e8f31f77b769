// The tool bar's wrapping rows and columns and its default sizes.

#include <algorithm>

#include "toolkit/layout/toolbar.h"
#include "toolkit/layout/toolbar_grip.h"

namespace {

bool isGrip(FXWindow* child) { return dynamic_cast<FXToolbarGrip*>(child) != nullptr; }

// The line (row or column) being filled from one end: the next position along it, the line's
// offset across, and whether nothing was put on it yet. A child that does not fit on a line that
// has others starts the next line, a line's thickness further across (back, for the far lane).
struct Lane {
  int32_t along;
  int32_t across;
  // Near lanes run from the start towards the end, far lanes the other way.
  bool towardsEnd;
  bool empty = true;

  int32_t place(int32_t size, int32_t spacing, int32_t start, int32_t end, int32_t thickness) {
    const bool full = towardsEnd ? along + size > end : along - size < start;
    if (!empty && full) {
      along = towardsEnd ? start : end;
      across += towardsEnd ? thickness : -thickness;
    }
    empty = false;
    const int32_t at = towardsEnd ? along : along - size;
    along = towardsEnd ? at + size + spacing : at - spacing;
    return at;
  }
};

}  // namespace

void FXToolbar::childSize(FXWindow* child, int32_t uniformW, int32_t uniformH, int32_t& w,
                          int32_t& h) {
  if (isGrip(child)) {
    w = child->getDefaultWidth();
    h = child->getDefaultHeight(w);
    return;
  }
  const uint32_t hints = child->getLayoutHints();
  if (hints & LayoutKeepWidth)
    w = child->getWidth();
  else
    w = (options & PackUniformWidth) ? uniformW : child->getDefaultWidth();
  if (hints & LayoutKeepHeight)
    h = child->getHeight();
  else
    h = (options & PackUniformHeight) ? uniformH : child->getDefaultHeight(w);
}

template <class Visit>
void FXToolbar::forEachChildSize(Visit visit) {
  const int32_t uniformW = uniformWidth();
  const int32_t uniformH = uniformHeight(width - padLeft - padRight - 2 * border);
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t w, h;
    childSize(child, uniformW, uniformH, w, h);
    visit(child, w, h);
  }
}

void FXToolbar::layout() {
  const bool columns = isVertical();
  int32_t thickness = 0;
  forEachChildSize(
      [&](FXWindow*, int32_t w, int32_t h) { thickness = std::max(thickness, columns ? w : h); });
  // Along the lines and across them, in the bar's orientation.
  const int32_t start = border + (columns ? padTop : padLeft);
  const int32_t end = (columns ? height - padBottom : width - padRight) - border;
  const int32_t spacing = columns ? vSpacing : hSpacing;
  const int32_t firstLine = border + (columns ? padLeft : padTop);
  const int32_t lastLine = (columns ? width - padRight : height - padBottom) - border - thickness;
  const uint32_t farHint = columns ? LayoutAlignBottom : LayoutAlignRight;
  Lane nearLane{start, firstLine, true};
  Lane farLane{end, lastLine, false};
  forEachChildSize([&](FXWindow* child, int32_t w, int32_t h) {
    if (isGrip(child)) {
      // A grip spans the whole line.
      if (columns) {
        w = thickness;
        h = child->getDefaultHeight(w);
      } else {
        h = thickness;
      }
    }
    const int32_t along = columns ? h : w;
    const bool far = (child->getLayoutHints() & farHint) != 0;
    Lane& lane = far ? farLane : nearLane;
    const int32_t at = lane.place(along, spacing, start, end, thickness);
    const int32_t centred = lane.across + (thickness - (columns ? w : h)) / 2;
    if (columns)
      child->position(centred, at, w, h);
    else
      child->position(at, centred, w, h);
  });
  flags &= ~FlagNeedsLayout;
}

int32_t FXToolbar::countLines(int32_t available, bool columns) {
  const int32_t spacing = columns ? vSpacing : hSpacing;
  int32_t lines = 0;
  int32_t used = 0;
  forEachChildSize([&](FXWindow*, int32_t w, int32_t h) {
    const int32_t along = columns ? h : w;
    if (lines == 0 || (available > 0 && used + spacing + along > available)) {
      ++lines;
      used = along;
    } else {
      used += spacing + along;
    }
  });
  return lines;
}

int32_t FXToolbar::getDefaultWidth() {
  int32_t sum = 0;
  int32_t widest = 0;
  int32_t count = 0;
  forEachChildSize([&](FXWindow*, int32_t w, int32_t) {
    sum += w;
    widest = std::max(widest, w);
    ++count;
  });
  if (count > 1) sum += (count - 1) * hSpacing;
  return (isVertical() ? widest : sum) + padLeft + padRight + 2 * border;
}

int32_t FXToolbar::getDefaultHeight(int32_t width) {
  int32_t sum = 0;
  int32_t tallest = 0;
  int32_t count = 0;
  forEachChildSize([&](FXWindow*, int32_t, int32_t h) {
    sum += h;
    tallest = std::max(tallest, h);
    ++count;
  });
  const int32_t pads = padTop + padBottom + 2 * border;
  // A vertical bar is one column: its children and the spacing between them.
  if (isVertical()) return sum + (count > 1 ? (count - 1) * vSpacing : 0) + pads;
  const int32_t available = width - padLeft - padRight - 2 * border;
  return countLines(available, false) * tallest + pads;
}

int32_t FXToolbar::defaultWidthForHeight(int32_t height) {
  int32_t available = height - padTop - padBottom - 2 * border;
  if (available <= 0) available = 1;
  int32_t widest = 0;
  forEachChildSize([&](FXWindow*, int32_t w, int32_t) { widest = std::max(widest, w); });
  return countLines(available, true) * widest + padLeft + padRight + 2 * border;
}
