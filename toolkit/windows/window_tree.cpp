// The window tree: links, queries, reparenting and coordinates.

#include "graphics/mouse.h"
#include "graphics/window.h"
#include "toolkit/app/event.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/windows/window.h"

void FXWindow::linkLastUnder(FXWindow* newParent) {
  parent = newParent;
  next = nullptr;
  prev = newParent->last;
  if (prev != nullptr) {
    prev->next = this;
    siblingNumber = prev->siblingNumber + 1;
  } else {
    newParent->first = this;
    siblingNumber = 1;
  }
  newParent->last = this;
}

void FXWindow::unlink() {
  if (prev != nullptr)
    prev->next = next;
  else
    parent->first = next;
  if (next != nullptr)
    next->prev = prev;
  else
    parent->last = prev;
  next = prev = nullptr;
}

FXWindow* FXWindow::getShell() const {
  const FXWindow* window = this;
  while (window != nullptr && !window->isShell()) window = window->owner;
  return const_cast<FXWindow*>(window);
}

FXWindow* FXWindow::getRoot() const {
  const FXWindow* window = this;
  while (window->parent != nullptr) window = window->parent;
  return const_cast<FXWindow*>(window);
}

bool FXWindow::containsChild(const FXWindow* window) const {
  for (; window != nullptr; window = window->parent)
    if (window == this) return true;
  return false;
}

bool FXWindow::isChildOf(const FXWindow* window) const {
  return window != nullptr && parent != nullptr && window->containsChild(parent);
}

FXWindow* FXWindow::commonAncestor(FXWindow* a, FXWindow* b) {
  if (a == nullptr) return b != nullptr ? b->getRoot() : nullptr;
  if (b == nullptr) return a->getRoot();
  for (FXWindow* candidate = a; candidate != nullptr; candidate = candidate->parent)
    if (candidate->containsChild(b)) return candidate;
  return nullptr;
}

int32_t FXWindow::numChildren() const {
  int32_t count = 0;
  for (const FXWindow* child = first; child != nullptr; child = child->next) ++count;
  return count;
}

int32_t FXWindow::indexOfChild(const FXWindow* child) const {
  if (child == nullptr || child->parent != this) return -1;
  int32_t index = 0;
  for (const FXWindow* sibling = child->prev; sibling != nullptr; sibling = sibling->prev) ++index;
  return index;
}

FXWindow* FXWindow::childAtIndex(int32_t index) const {
  if (index < 0) return nullptr;
  FXWindow* child = first;
  for (; child != nullptr && index > 0; --index) child = child->next;
  return child;
}

FXWindow* FXWindow::getActiveChild() const {
  for (FXWindow* child = first; child != nullptr; child = child->next)
    if (child->isActive()) return child;
  return nullptr;
}

FXWindow* FXWindow::getChildAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  for (FXWindow* child = last; child != nullptr; child = child->prev)
    if (child->isShown() && child->contains(x, y)) return child;
  return nullptr;
}

void FXWindow::linkBefore(FXWindow* sibling) {
  if (sibling == this || parent == nullptr) return;
  unlink();
  if (sibling == nullptr) {
    linkLastUnder(parent);
    // Relinking keeps the sibling numbers as they are.
  } else {
    next = sibling;
    prev = sibling->prev;
    sibling->prev = this;
    if (prev != nullptr)
      prev->next = this;
    else
      parent->first = this;
  }
  requestLayout();
}

void FXWindow::linkAfter(FXWindow* sibling) {
  if (sibling == this || parent == nullptr) return;
  unlink();
  if (sibling == nullptr) {
    next = parent->first;
    prev = nullptr;
    if (next != nullptr)
      next->prev = this;
    else
      parent->last = this;
    parent->first = this;
  } else {
    prev = sibling;
    next = sibling->next;
    sibling->next = this;
    if (next != nullptr)
      next->prev = this;
    else
      parent->last = this;
  }
  requestLayout();
}

void FXWindow::reparent(FXWindow* newParent) {
  const char* name = getClassName();
  if (newParent == nullptr) fxfatal("%s::reparent: NULL parent specified.", name);
  if (parent == nullptr) fxfatal("%s::reparent: cannot reparent root window.", name);
  if (parent->parent == nullptr || newParent->parent == nullptr)
    fxfatal("%s::reparent: cannot reparent toplevel window.", name);
  if (containsChild(newParent)) fxfatal("%s::reparent: new parent is child of window.", name);
  const bool created = (flags & FlagCreated) != 0;
  const bool parentCreated = (newParent->flags & FlagCreated) != 0;
  if (created && !parentCreated) fxfatal("%s::reparent: new parent not created yet.", name);
  if (parentCreated && !created) fxfatal("%s::reparent: window not created yet.", name);
  if (newParent == parent) return;
  killFocus();
  parent->requestLayout();
  const int32_t keptNumber = siblingNumber;
  unlink();
  linkLastUnder(newParent);
  siblingNumber = keptNumber;
  owner = newParent;
  if (platformWindow() != nullptr && newParent->platformWindow() != nullptr) {
    platformWindow()->reparent(newParent->platformWindow());
    movePlatformWindow();
  }
  requestLayout();
}

void FXWindow::screenOrigin(int32_t& x, int32_t& y) const {
  if (const GrWindow* window = platformWindow()) {
    x = window->rect().x1;
    y = window->rect().y1;
    return;
  }
  x = xpos;
  y = ypos;
  if (parent == nullptr) return;
  int32_t parentX = 0, parentY = 0;
  parent->screenOrigin(parentX, parentY);
  x += parentX;
  y += parentY;
}

void FXWindow::translateToScreen(int16_t& x, int16_t& y) const {
  int32_t originX = 0, originY = 0;
  screenOrigin(originX, originY);
  x = int16_t(x + originX);
  y = int16_t(y + originY);
}

void FXWindow::translateFromScreen(int16_t& x, int16_t& y) const {
  int32_t originX = 0, originY = 0;
  screenOrigin(originX, originY);
  x = int16_t(x - originX);
  y = int16_t(y - originY);
}

void FXWindow::translateToAncestor(int16_t& x, int16_t& y, const FXWindow* ancestor) const {
  if (ancestor == nullptr) ancestor = parent;
  for (const FXWindow* window = this; window != nullptr && window != ancestor;
       window = window->parent) {
    x = int16_t(x + window->xpos);
    y = int16_t(y + window->ypos);
  }
}

void FXWindow::translateFromAncestor(int16_t& x, int16_t& y, const FXWindow* ancestor) const {
  if (ancestor == nullptr) ancestor = parent;
  for (const FXWindow* window = this; window != nullptr && window != ancestor;
       window = window->parent) {
    x = int16_t(x - window->xpos);
    y = int16_t(y - window->ypos);
  }
}

namespace {

// The mouse's button byte (a clear bit is a pressed button: 4 left, 2 middle, 1 right; 0 until
// the mouse reported anything) as the event record's button bits.
uint32_t buttonState(int mouseButtons) {
  if (mouseButtons == 0) return 0;
  uint32_t state = 0;
  if ((mouseButtons & 4) == 0) state |= FXStateLeftButton;
  if ((mouseButtons & 2) == 0) state |= FXStateMiddleButton;
  if ((mouseButtons & 1) == 0) state |= FXStateRightButton;
  return state;
}

}  // namespace

bool FXWindow::getCursorPosition(int32_t& x, int32_t& y, uint32_t& buttons) const {
  if (const GrWindow* window = platformWindow()) {
    int pointerX = 0, pointerY = 0, pressed = 0;
    GrQueryPointer(&pointerX, &pointerY, &pressed);
    x = pointerX - window->rect().x1;
    y = pointerY - window->rect().y1;
    buttons = buttonState(pressed);
    return true;
  }
  if ((flags & FlagWindowless) == 0 || parent == nullptr) return false;
  if (!parent->getCursorPosition(x, y, buttons)) return false;
  x -= xpos;
  y -= ypos;
  return true;
}
