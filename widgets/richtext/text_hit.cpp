// What lies under a point, where a text position lies, and the hot flat-link block.
#include <algorithm>

#include "widgets/richtext/text_layout.h"

int32_t FXVTextLayout::segmentAt(int32_t x, int32_t y) const {
  if (y <= 0) return -1;
  for (const line& ln : lines) {
    const int32_t bottom = ln.bottom;
    if (!(bottom - ln.height < y && y < bottom)) continue;
    for (int32_t i = ln.firstSegment; i <= ln.lastSegment; ++i) {
      const segment& s = segments[i];
      const int32_t width = s.width < 0 ? maxRight - s.x : s.width;
      if (s.x < x && x < s.x + width) return i;
    }
    return -1;
  }
  return -1;
}

const FXVTextLayout::style* FXVTextLayout::styleAt(int32_t x, int32_t y) const {
  const int32_t index = segmentAt(x, y);
  if (index < 0) return nullptr;
  auto found = styleMap.upper_bound(segments[index].start);
  if (found == styleMap.begin()) return nullptr;
  return &std::prev(found)->second;
}

const FXVTextLayout::block* FXVTextLayout::blockAt(int32_t x, int32_t y) const {
  const block* b = &root;
  for (bool entered = true; entered;) {
    entered = false;
    for (const block& child : b->children) {
      if (x >= child.x && x < child.x + child.width && y >= child.y &&
          y < child.y + child.height) {
        b = &child;
        entered = true;
        break;
      }
    }
  }
  return b;
}

bool FXVTextLayout::linkAt(int32_t x, int32_t y) {
  block* b = const_cast<block*>(blockAt(x, y));
  const uint32_t flat = FlatLink | Link;
  if (b != &root && (b->savedStyle.flags & flat) == flat) {
    while (b->parent != nullptr && b->parent != &root && (b->parent->savedStyle.flags & Link) &&
           b->parent->savedStyle.linkTarget == b->savedStyle.linkTarget)
      b = b->parent;
    makeHot(b);
    return true;
  }
  makeHot(nullptr);
  const style* s = styleAt(x, y);
  return s != nullptr && (s->flags & Link);
}

namespace {

void markHot(FXVTextLayout::block& b, bool hot) {
  if (hot) b.kind |= FXVTextLayout::KindHot;
  else b.kind &= ~FXVTextLayout::KindHot;
  for (FXVTextLayout::block& child : b.children) markHot(child, hot);
}

}  // namespace

void FXVTextLayout::makeHot(block* b) {
  if (b == hotBlock) return;
  if (hotBlock != nullptr) {
    markHot(*hotBlock, false);
    updateArea({hotBlock->x, hotBlock->y, hotBlock->width, hotBlock->height});
  }
  hotBlock = b;
  if (b != nullptr) {
    markHot(*b, true);
    updateArea({b->x, b->y, b->width, b->height});
  }
}

void FXVTextLayout::positionOf(int32_t position, uint32_t which, int32_t& x, int32_t& y) const {
  x = y = 0;
  if (segments.empty()) return;
  auto after = std::upper_bound(segments.begin(), segments.end(), position,
                                [](int32_t p, const segment& s) { return p < s.start; });
  const int32_t index = after == segments.begin() ? 0 : int32_t(after - segments.begin()) - 1;
  const segment& s = segments[index];
  x = s.x + ((which & 0x1) ? s.widthNoBlanks : 0);
  if (lines.empty()) return;
  auto lineAfter = std::upper_bound(lines.begin(), lines.end(), index,
                                    [](int32_t i, const line& ln) { return i < ln.firstSegment; });
  const line& ln = lineAfter == lines.begin() ? lines.front() : *std::prev(lineAfter);
  const int32_t bottom = ln.bottom;
  y = (which & 0x2) ? bottom : bottom - ln.height;
}
