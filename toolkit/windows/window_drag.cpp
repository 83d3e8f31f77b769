// Drag-and-drop between the windows of the process: the source moves the pointer with handleDrag,
// the window under it hears enter, motion and leave, and a drop when it accepted.

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/windows/window.h"

namespace {

constexpr uint32_t kFirstAction = 2;
constexpr uint32_t kLastAction = 5;
constexpr uint32_t kAcceptRequested = 1;

// Forgets the current target's state: accepted action, motion sent, rectangle.
void resetTargetState(FXAppCore& core) {
  core.acceptedAction = 0;
  core.dragMotionSent = false;
  core.dragRectangle = FXRectangle();
}

// Left and top edges inside, right and bottom outside.
bool insideRectangle(const FXRectangle& rectangle, int32_t x, int32_t y) {
  return x >= rectangle.x && y >= rectangle.y && x < rectangle.x + rectangle.w &&
         y < rectangle.y + rectangle.h;
}

}  // namespace

bool FXWindow::beginDrag(const uint32_t* types, uint32_t count) {
  requireCreated("beginDrag");
  FXAppCore& core = *application->getCore();
  if (core.dragSource == this) return false;
  if (types == nullptr || count == 0)
    fxfatal("%s::beginDrag: should have at least one type to drag.", getClassName());
  core.setChannelTypes(FXChannelDrag, types, count);
  core.dragWindow = nullptr;
  core.dropTarget = nullptr;
  resetTargetState(core);
  core.dragSource = this;
  return true;
}

bool FXWindow::handleDrag(int32_t x, int32_t y, uint32_t action) {
  requireCreated("handleDrag");
  if (action < kFirstAction || action > kLastAction)
    fxfatal("%s::handleDrag: illegal drag action.", getClassName());
  FXAppCore& core = *application->getCore();
  if (core.dragSource != this) return false;
  core.dragAction = action;
  GrWindow* under = GrWindowAt(x, y, false);
  FXWindow* target = core.findWindow(under);
  bool entered = false;
  if (under != core.dragWindow) {
    if (FXWindow* old = core.findWindow(core.dragWindow))
      old->handle(this, fxsel(MsgDndLeave, 0), platformWindow());
    core.dragWindow = under;
    core.dropTarget = target;
    resetTargetState(core);
    core.dragRectangle = FXRectangle(int16_t(x), int16_t(y), 1, 1);
    if (target != nullptr) {
      target->handle(this, fxsel(MsgDndEnter, 0), platformWindow());
      entered = true;
    }
  }
  if (target == nullptr) return true;
  if (!entered && insideRectangle(core.dragRectangle, x, y)) return true;
  FXEvent motion;
  motion.type = MsgDndMotion;
  motion.winX = int16_t(x - under->rect().x1);
  motion.winY = int16_t(y - under->rect().y1);
  motion.rootX = int16_t(x);
  motion.rootY = int16_t(y);
  target->handle(this, fxsel(MsgDndMotion, 0), &motion);
  core.dragMotionSent = true;
  return true;
}

bool FXWindow::endDrag(bool drop) {
  requireCreated("endDrag");
  FXAppCore& core = *application->getCore();
  if (core.dragSource != this) return false;
  if (FXWindow* target = core.findWindow(core.dragWindow)) {
    const bool dropped = core.dragMotionSent && drop && core.acceptedAction != 0;
    target->handle(this, fxsel(dropped ? MsgDndDrop : MsgDndLeave, 0), platformWindow());
  }
  core.setChannelTypes(FXChannelDrag, nullptr, 0);
  core.dragWindow = nullptr;
  core.dropTarget = nullptr;
  resetTargetState(core);
  core.dragSource = nullptr;
  return false;
}

bool FXWindow::isDragging() const { return application->getCore()->dragSource == this; }

uint32_t FXWindow::didAccept() const { return application->getCore()->acceptedAction; }

bool FXWindow::isDropTarget() const { return application->getCore()->dropTarget == this; }

uint32_t FXWindow::getDragAction() const { return application->getCore()->dragAction; }

void FXWindow::acceptDrop(uint32_t action) const {
  FXAppCore& core = *application->getCore();
  core.acceptedAction = action == kAcceptRequested ? core.dragAction : action;
}

// The rectangle is taken in this window's own coordinates, as its callers pass it (0, 0, width,
// height for their whole area), and kept on the screen.
void FXWindow::setDragRectangle(int32_t x, int32_t y, int32_t width, int32_t height) const {
  requireCreated("setDragRectangle");
  int32_t originX = 0;
  int32_t originY = 0;
  screenOrigin(originX, originY);
  application->getCore()->dragRectangle =
      FXRectangle(int16_t(x + originX), int16_t(y + originY), int16_t(width), int16_t(height));
}

void FXWindow::clearDragRectangle() const {
  requireCreated("clearDragRectangle");
  application->getCore()->dragRectangle = FXRectangle();
}
