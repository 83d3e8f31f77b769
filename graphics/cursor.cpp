#include "graphics/cursor.h"

#include <algorithm>
#include <mutex>

#include "graphics/mouse.h"
#include "graphics/pointer_state.h"
#include "graphics/screen.h"

GrPointerState grPointer;

namespace {

bool isEmpty(const GrRect& rect) { return rect.x1 >= rect.x2 || rect.y1 >= rect.y2; }

GrRect clipToScreen(const GrRect& rect) {
  GrRect clipped{std::max(rect.x1, 0), std::max(rect.y1, 0), std::min(rect.x2, grScreen.width),
                 std::min(rect.y2, grScreen.height)};
  if (isEmpty(clipped)) clipped = GrRect{};
  return clipped;
}

GrRect fullAreaAt(const GrCursor& shape, int x, int y) {
  const int left = x - shape.hotX;
  const int top = y - shape.hotY;
  return GrRect{left, top, left + shape.width(), top + shape.height()};
}

GrRect shifted(const GrRect& rect, int dx, int dy) {
  return GrRect{rect.x1 + dx, rect.y1 + dy, rect.x2 + dx, rect.y2 + dy};
}

// Splits a move from O to N that overlap: A and B leave the old area, C and D join the new one.
void splitMove(GrCursor& shape, const GrRect& o, const GrRect& n) {
  GrRect overlap;
  GrRect b;
  GrRect c;
  if (o.x1 < n.x1) {
    overlap.x1 = n.x1, overlap.x2 = o.x2;
    b.x1 = o.x1, b.x2 = n.x1;
    c.x1 = o.x2, c.x2 = n.x2;
  } else {
    overlap.x1 = o.x1, overlap.x2 = n.x2;
    b.x1 = n.x2, b.x2 = o.x2;
    c.x1 = n.x1, c.x2 = o.x1;
  }
  GrRect a{o.x1, 0, o.x2, 0};
  GrRect d{n.x1, 0, n.x2, 0};
  if (o.y1 < n.y1) {
    overlap.y1 = n.y1, overlap.y2 = o.y2;
    a.y1 = o.y1, a.y2 = n.y1;
    b.y1 = c.y1 = n.y1, b.y2 = c.y2 = o.y2;
    d.y1 = o.y2, d.y2 = n.y2;
  } else {
    overlap.y1 = o.y1, overlap.y2 = n.y2;
    a.y1 = n.y2, a.y2 = o.y2;
    b.y1 = c.y1 = o.y1, b.y2 = c.y2 = n.y2;
    d.y1 = n.y1, d.y2 = o.y1;
  }
  shape.overlap = clipToScreen(overlap);
  shape.pieceA = clipToScreen(a);
  shape.pieceB = clipToScreen(b);
  shape.pieceC = clipToScreen(c);
  shape.pieceD = clipToScreen(d);
}

bool isPlanarScreen() { return grScreen.depth <= 4; }

}  // namespace

GrCursor::GrCursor(GrImage newPicture, const GrBitmap* newMask, int newHotX, int newHotY)
    : picture(newPicture), hotX(newHotX), hotY(newHotY) {
  if (newMask) mask = std::make_unique<GrBitmap>(*newMask);
  composition.init(picture.width, picture.height, 0);
  compositionContext = GrNewImageContext(composition);
  saveUnder.init(picture.width, picture.height, 0);
}

GrCursor::~GrCursor() {
  leaveScreen();
  compositionContext.reset();
  composition.release();
  saveUnder.release();
  picture.release();
  if (mask) mask->release();
}

void GrCursor::leaveScreen() {
  const std::lock_guard mouse(GrMouseMutex());
  const std::lock_guard screen(grScreen.screenMutex);
  if (grPointer.current != this) return;
  // Put the screen back, or the picture would stay there with nothing to remove it.
  if (grPointer.shown && !isEmpty(drawn)) restore(drawn);
  grPointer.current = nullptr;
  grPointer.shown = false;
}

void GrCursor::computeAreas() {
  full = fullAreaAt(*this, x, y);
  drawn = clipToScreen(full);
}

void GrCursor::restore(const GrRect& rect) {
  if (isEmpty(rect)) return;
  grScreen.screenContext->drawImageDirect(rect, saveUnder, rect.x1 - full.x1, rect.y1 - full.y1);
}

void GrCursor::show() {
  computeAreas();
  if (isEmpty(drawn)) return;
  GrContext& screen = *grScreen.screenContext;
  const int sx = drawn.x1 - full.x1;
  const int sy = drawn.y1 - full.y1;
  if (isEmpty(overlap)) {
    screen.readImageDirect(drawn, saveUnder, sx, sy);
    drawShape(screen, drawn, sx, sy);
    return;
  }
  for (const GrRect& piece : {pieceC, pieceD}) {
    if (!isEmpty(piece))
      screen.readImageDirect(piece, composition, piece.x1 - full.x1, piece.y1 - full.y1);
  }
  const GrRect old = fullAreaAt(*this, previousX, previousY);
  compositionContext->drawImageDirect(shifted(overlap, -full.x1, -full.y1), saveUnder,
                                      overlap.x1 - old.x1, overlap.y1 - old.y1);
  const GrRect whole{0, 0, width(), height()};
  compositionContext->readImageDirect(whole, saveUnder, 0, 0);
  drawShape(*compositionContext, whole, 0, 0);
  screen.drawImageDirect(drawn, composition, sx, sy);
  overlap = GrRect{};
}

void GrMaskedCursor::drawShape(GrContext& context, const GrRect& rect, int sx, int sy) {
  if (mask) context.drawImageMaskedDirect(rect, picture, *mask, sx, sy);
}

void GrAlphaCursor::drawShape(GrContext& context, const GrRect& rect, int sx, int sy) {
  if (!(picture.flags & GrImageRGBA) || picture.bytesPerPixel != 4) {
    context.drawImageDirect(rect, picture, sx, sy);
    return;
  }
  GrBlendFlags flags;
  flags.overDestination = 1;
  flags.diffuse = 0;
  flags.uniformAlpha = 0;
  flags.alpha = 0;
  context.drawImageAlphaDirect(rect, &picture, sx, sy, flags);
}

std::unique_ptr<GrCursor> GrCreateCursor(GrImage picture, const GrBitmap* mask, int hotX,
                                         int hotY) {
  if (!mask) return std::make_unique<GrAlphaCursor>(picture, nullptr, hotX, hotY);
  if (isPlanarScreen()) return std::make_unique<GrMaskedCursor4>(picture, mask, hotX, hotY);
  return std::make_unique<GrMaskedCursor>(picture, mask, hotX, hotY);
}

void GrSetCursor(GrCursor* shape) {
  const std::lock_guard screen(grScreen.screenMutex);
  GrCursor* old = grPointer.current;
  if (shape == old) return;
  if (old) {
    shape->x = old->x;
    shape->y = old->y;
  } else {
    shape->x = grScreen.width / 2;
    shape->y = grScreen.height / 2;
  }
  shape->overlap = GrRect{};
  if (grPointer.paintCount.fetch_add(1) == 0) {
    if (old && grPointer.shown) old->restore(old->drawn);
    grPointer.current = shape;
    shape->show();
    grPointer.shown = true;
  } else {
    // A paint that missed the old shape left it on the screen; its end draws only the new one.
    if (old && grPointer.shown) {
      old->restore(old->drawn);
      old->drawn = GrRect{};
    }
    grPointer.current = shape;
    grPointer.shown = false;
  }
  grPointer.paintCount.fetch_sub(1);
}

void GrMoveCursor(GrCursor* shape, int x, int y) {
  const std::lock_guard screen(grScreen.screenMutex);
  if (grPointer.paintCount.load() > 0) return;
  shape->previousX = shape->x;
  shape->previousY = shape->y;
  const GrRect o = shape->full;
  const GrRect n = fullAreaAt(*shape, x, y);
  const int w = shape->width();
  const int h = shape->height();
  const bool overlapping = n.x1 < o.x2 && n.x1 > o.x1 - w && n.y1 < o.y2 && n.y1 > o.y1 - h;
  if (!isPlanarScreen() && !isEmpty(shape->drawn) && overlapping) {
    splitMove(*shape, o, n);
    shape->restore(shape->pieceA);
    shape->restore(shape->pieceB);
  } else {
    shape->overlap = GrRect{};
    shape->restore(shape->drawn);
  }
  shape->x = x;
  shape->y = y;
  shape->show();
}

GrCursor* GrCurrentCursor() { return grPointer.current; }

void GrForgetCursor() {
  const std::lock_guard screen(grScreen.screenMutex);
  grPointer.current = nullptr;
  grPointer.shown = false;
}

void GrMoveCurrentCursor(int x, int y) {
  // An open paint catches up at its end: do not queue behind it on the screen mutex.
  if (grPointer.paintCount.load() > 0) return;
  const std::lock_guard screen(grScreen.screenMutex);
  if (grPointer.current) GrMoveCursor(grPointer.current, x, y);
}

void GrPointerShowsFromNowOn() {
  const std::lock_guard screen(grScreen.screenMutex);
  if (grPointer.paintCount.fetch_sub(1) != 1 || !grPointer.current) return;
  int x = 0;
  int y = 0;
  GrMousePosition(x, y);
  grPointer.current->x = x;
  grPointer.current->y = y;
  grPointer.current->overlap = GrRect{};
  grPointer.current->show();
  grPointer.shown = true;
}

void GrPointerHiddenFromNowOn() {
  const std::lock_guard screen(grScreen.screenMutex);
  GrCursor* shape = grPointer.current;
  if (shape && grPointer.shown) {
    shape->restore(shape->drawn);
    shape->drawn = GrRect{};
  }
  grPointer.shown = false;
  grPointer.paintCount.fetch_add(1);
}
