// Moving and resizing the frame with the mouse: the drag zones' cursors, the band that follows
// the pointer (inverted on the client over its children, so drawing it twice takes it away), the
// final placement, the double click that maximises and restores, and the outline animation of the
// state changes.

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/mdi/mdi_child.h"

namespace {

// Raster function that inverts what it draws.
constexpr int32_t BandRaster = 6;
// The animation's step in percent between its two rectangles.
constexpr int32_t AnimationStep = 5;

// The application's standard cursors for the drag zones.
constexpr uint32_t CursorArrow = 0;
constexpr uint32_t CursorMove = 7;
constexpr uint32_t CursorUpDown = 8;
constexpr uint32_t CursorLeftRight = 9;
constexpr uint32_t CursorTopLeftBottomRight = 10;
constexpr uint32_t CursorTopRightBottomLeft = 11;

uint32_t cursorForCode(uint8_t code) {
  switch (code) {
    case FXMDIChild::DragTop:
    case FXMDIChild::DragBottom:
      return CursorUpDown;
    case FXMDIChild::DragLeft:
    case FXMDIChild::DragRight:
      return CursorLeftRight;
    case FXMDIChild::DragTopLeft:
    case FXMDIChild::DragBottomRight:
      return CursorTopLeftBottomRight;
    case FXMDIChild::DragBottomLeft:
    case FXMDIChild::DragTopRight:
      return CursorTopRightBottomLeft;
    default:
      return CursorArrow;
  }
}

int32_t between(int32_t from, int32_t to, int32_t percent) {
  return (from * (100 - percent) + to * percent) / 100;
}

}  // namespace

// An inverting device on the client that draws over the client's children in its back colour.
static std::unique_ptr<FXPaintDevice> invertingDevice(FXWindow* client) {
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(client);
  device->clipChildren(false);
  device->setRasterFunction(BandRaster);
  device->setForeColor(client->getBackColor().getColor());
  return device;
}

void FXMDIChild::drawRubberBand(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (2 * borderWidth >= w || 2 * borderWidth >= h) return;
  strokeBand(*invertingDevice(parent), FXRectangle(int16_t(x), int16_t(y), int16_t(w), int16_t(h)));
}

void FXMDIChild::strokeBand(FXPaintDevice& device, const FXRectangle& band) {
  const int32_t b = borderWidth;
  if (2 * b >= band.w || 2 * b >= band.h) return;
  device.setLineWidth(uint32_t(b));
  int16_t px = band.x;
  int16_t py = band.y;
  translateToAncestor(px, py);
  device.strokeRect(px + b / 2, py + b / 2, band.w - b, band.h - b);
}

std::vector<FXRectangle> FXMDIChild::animationFrames(const FXRectangle& from,
                                                     const FXRectangle& to, int32_t border) {
  std::vector<FXRectangle> frames;
  for (int32_t percent = 0; percent <= 100; percent += AnimationStep) {
    const int32_t w = between(from.w, to.w, percent);
    const int32_t h = between(from.h, to.h, percent);
    if (w <= 2 * border || h <= 2 * border) continue;
    frames.emplace_back(int16_t(between(from.x, to.x, percent)),
                        int16_t(between(from.y, to.y, percent)), int16_t(w), int16_t(h));
  }
  return frames;
}

void FXMDIChild::animateRect(int32_t fromX, int32_t fromY, int32_t fromW, int32_t fromH,
                             int32_t toX, int32_t toY, int32_t toW, int32_t toH) {
  if (!(flags & FlagCreated) || getApp()->getAnimSpeed() == 0) return;
  const std::vector<FXRectangle> frames = animationFrames(
      FXRectangle(int16_t(fromX), int16_t(fromY), int16_t(fromW), int16_t(fromH)),
      FXRectangle(int16_t(toX), int16_t(toY), int16_t(toW), int16_t(toH)), borderWidth);
  std::unique_ptr<FXPaintDevice> device = invertingDevice(parent);
  for (const FXRectangle& frame : frames) {
    // Drawn and taken away at once: only the passing outline is seen.
    device->paintHatchFrame(frame.x, frame.y, frame.w, frame.h, borderWidth);
    device->paintHatchFrame(frame.x, frame.y, frame.w, frame.h, borderWidth);
  }
}

void FXMDIChild::beginDrag(uint8_t code, int32_t x, int32_t y) {
  dragMode = code;
  bandX = bandY = 0;
  bandWidth = width;
  bandHeight = height;
  grabX = grabY = 0;
  if (code & DragLeft) grabX = x;
  if (code & DragRight) grabX = x - width;
  if (code & DragTop) grabY = y;
  if (code & DragBottom) grabY = y - height;
  if (code == DragTitle) {
    grabX = x;
    grabY = y;
    return;
  }
  if (code != DragNone) {
    drawRubberBand(bandX, bandY, bandWidth, bandHeight);
    dragMode |= DragBandDrawn;
  }
}

void FXMDIChild::eraseBand() {
  if (!(dragMode & DragBandDrawn)) return;
  drawRubberBand(bandX, bandY, bandWidth, bandHeight);
  dragMode &= ~DragBandDrawn;
}

bool FXMDIChild::dragBandTo(int32_t x, int32_t y, bool moved) {
  const uint8_t code = dragMode & ~DragBandDrawn;
  if (code == DragTitle) {
    if (!moved) return false;
    bandX = x - grabX;
    bandY = y - grabY;
    setDragCursor(getApp()->getCursor(CursorMove));
    return true;
  }
  const int32_t minW = getMinFrameWidth();
  const int32_t minH = getMinFrameHeight();
  if (code & DragLeft) {
    bandWidth = std::max(minW, grabX + bandX + bandWidth - x);
    bandX = x - grabX;
  }
  if (code & DragRight) bandWidth = std::max(minW, x - grabX - bandX);
  if (code == DragTop) {
    const int32_t tall = grabY + bandY + bandHeight - y;
    if (tall >= minH) {
      bandHeight = tall;
      bandY = y - grabY;
    }
  } else if (code & DragTop) {
    bandHeight = std::max(minH, grabY + bandY + bandHeight - y);
    bandY = y - grabY;
  }
  if (code & DragBottom) bandHeight = std::max(minH, y - grabY - bandY);
  return true;
}

int32_t FXMDIChild::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (!(flags & FlagPressed)) {
    FXCursor* cursor = getApp()->getCursor(cursorForCode(hitCode(event->winX, event->winY)));
    setDefaultCursor(cursor);
    setDragCursor(cursor);
    return 0;
  }
  // A press that started no drag leaves nothing on the screen to follow the pointer.
  if ((dragMode & ~DragBandDrawn) == DragNone) return 1;
  const bool wasDrawn = (dragMode & DragBandDrawn) != 0;
  const FXRectangle old = getBand();
  if (!dragBandTo(event->winX, event->winY, event->moved != 0)) {
    eraseBand();
    return 1;
  }
  // One device takes the old band away and draws the new one.
  std::unique_ptr<FXPaintDevice> device = invertingDevice(parent);
  if (wasDrawn) strokeBand(*device, old);
  strokeBand(*device, getBand());
  dragMode |= DragBandDrawn;
  return 1;
}

int32_t FXMDIChild::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (event->clickCount != 1) return 1;
  repaint();
  beginDrag(hitCode(event->winX, event->winY), event->winX, event->winY);
  flags |= FlagPressed;
  return 1;
}

int32_t FXMDIChild::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  flags &= ~FlagPressed;
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (event->clickCount == 1 && (dragMode & ~DragBandDrawn) != DragNone) {
    int16_t px = int16_t(bandX);
    int16_t py = int16_t(bandY);
    translateToAncestor(px, py);
    eraseBand();
    position(px, py, bandWidth, bandHeight);
    dragMode = DragNone;
    requestLayout();
  } else if (event->clickCount == 2 && (options & MdiMaximizeButton)) {
    if (!isMinimized() && !isMaximized(true)) {
      animateRect(xpos, ypos, width, height, 0, 0, parent->getWidth(), parent->getHeight());
      maximize(true);
    } else {
      animateRect(xpos, ypos, width, height, normalX, normalY, normalWidth, normalHeight);
      restore(true);
    }
  }
  return 1;
}
