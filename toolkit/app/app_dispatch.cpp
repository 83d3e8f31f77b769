// The input dispatcher: turns each graphics-layer record into the event record and the message
// for the window it concerns, keeping the pointer window, the button state and the click count,
// and letting the innermost modal loop refuse input outside its window's tree.

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/windows/crossing.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"

namespace {

constexpr uint32_t kButtonBits = FXStateLeftButton | FXStateMiddleButton | FXStateRightButton;

struct Button {
  int code;
  uint32_t bit;
  uint32_t type;
  uint32_t number;
};

// Presses and releases of the three buttons.
constexpr Button kButtons[] = {
    {GrEventLeftPress, FXStateLeftButton, MsgLeftButtonPress, 1},
    {GrEventMiddlePress, FXStateMiddleButton, MsgMiddleButtonPress, 2},
    {GrEventRightPress, FXStateRightButton, MsgRightButtonPress, 3},
    {GrEventLeftRelease, FXStateLeftButton, MsgLeftButtonRelease, 1},
    {GrEventMiddleRelease, FXStateMiddleButton, MsgMiddleButtonRelease, 2},
    {GrEventRightRelease, FXStateRightButton, MsgRightButtonRelease, 3},
};

const Button* findButton(int code) {
  for (const Button& button : kButtons) {
    if (button.code == code) return &button;
  }
  return nullptr;
}

bool isPress(int code) {
  return code == GrEventLeftPress || code == GrEventMiddlePress || code == GrEventRightPress;
}

bool isModifierKey(uint32_t keysym) {
  return keysym == 0xFFE1 || keysym == 0xFFE2 || keysym == 0xFFE3 || keysym == 0xFFE4 ||
         keysym == 0xFFE9 || keysym == 0xFFEA;
}

// The layouts deliver keypad keys in xkb's range; the toolkit's keypad codes sit 0x8000 lower.
uint32_t toolkitKeyCode(uint32_t keysym) {
  return keysym >= 0xFF80 && keysym <= 0xFFBD ? keysym - 0x8000 : keysym;
}

void translateInto(const FXWindow* window, FXEvent& event) {
  int16_t x = event.rootX;
  int16_t y = event.rootY;
  window->translateFromScreen(x, y);
  event.winX = x;
  event.winY = y;
}

}  // namespace

FXWindow* FXAppCore::findWindow(GrWindow* window) const {
  return window != nullptr ? static_cast<FXWindow*>(window->owner()) : nullptr;
}

bool FXAppCore::sendInput(FXWindow* window, uint32_t type) {
  event.type = int32_t(type);
  if (window->handle(application, fxsel(type, 0), &event) == 0) return false;
  refresh(nullptr);
  return true;
}

bool FXAppCore::dispatchEvent(GrInputEvent* input) {
  if (input->code == GrEventLayoutChanged) {
    FXWindow* root = rootWindow;
    if (root != nullptr)
      root->handle(application, fxsel(MsgKeyboardLayout, 0), const_cast<uint16_t*>(input->layoutName));
    application->beep();
    return true;
  }
  FXWindow* window = findWindow(input->window);
  if (input->window != nullptr && window == nullptr) return true;
  switch (input->code) {
    case GrEventMotion:
      dispatchMotion(*input, window);
      return true;
    case GrEventLeftPress:
    case GrEventMiddlePress:
    case GrEventRightPress:
    case GrEventLeftRelease:
    case GrEventMiddleRelease:
    case GrEventRightRelease:
      dispatchButton(*input, window);
      return true;
    case GrEventKeyPress:
    case GrEventKeyRelease:
      dispatchKey(*input);
      return true;
    case GrEventWindowCreated:
    case GrEventWindowDestroyed:
    case GrEventGeometry:
    case GrEventWindowShown:
    case GrEventWindowHidden:
    case GrEventExpose:
      if (window != nullptr) dispatchNotice(*input, window);
      return true;
    default:
      return false;
  }
}

void FXAppCore::dispatchMotion(const GrInputEvent& input, FXWindow* window) {
  event.time = 0;
  event.rootX = int16_t(input.x);
  event.rootY = int16_t(input.y);
  FXWindow* target;
  if (FXWindow* grab = mouseGrabWindow) {
    translateInto(grab, event);
    const auto inside = [grab](int32_t x, int32_t y) {
      return x >= 0 && y >= 0 && x < grab->getWidth() && y < grab->getHeight();
    };
    const bool now = inside(event.winX, event.winY);
    if (now != inside(event.lastX, event.lastY)) {
      event.code = 0;
      grab->handle(application, fxsel(now ? MsgEnter : MsgLeave, 0), &event);
      refresh(nullptr);
    }
    target = grab;
  } else {
    target = pointerTarget(window);
    if (target != pointerWindow) {
      if (!isWaitCursorShowing() && target->getDefaultCursor() != nullptr)
        target->getDefaultCursor()->showAsPointer();
      fxsendcrossing(pointerWindow, target, &event);
      refresh(nullptr);
      pointerWindow = target;
      cursorWindow = target;
    }
  }
  event.state = (event.state & kButtonBits) | uint32_t(input.modifiers);
  event.code = 0;
  if (std::abs(event.winX - event.clickX) >= dragDelta || std::abs(event.winY - event.clickY) >= dragDelta)
    event.moved = 1;
  if (mouseGrabWindow != nullptr || isModalAllowed(target)) sendInput(target, MsgMotion);
  event.lastX = event.winX;
  event.lastY = event.winY;
}

// The window under the pointer for a motion: the deepest windowless child, or the root window
// when the modal loop refuses it.
FXWindow* FXAppCore::pointerTarget(FXWindow* window) {
  FXWindow* root = rootWindow;
  if (window == nullptr) window = root;
  translateInto(window, event);
  if (window->getFlags() & FXWindow::FlagHasWindowlessChildren) {
    FXWindow* child = window->childAtPoint(event.winX, event.winY);
    if (child != nullptr && child != window) {
      translateInto(child, event);
      window = child;
    }
  }
  if (!isModalAllowed(window) && root != nullptr) {
    window = root;
    translateInto(window, event);
  }
  return window;
}

void FXAppCore::dispatchButton(const GrInputEvent& input, FXWindow* window) {
  const Button& button = *findButton(input.code);
  const bool press = isPress(input.code);
  if (press)
    event.state |= button.bit;
  else
    event.state &= ~button.bit;
  event.code = button.number;
  event.rootX = int16_t(input.x);
  event.rootY = int16_t(input.y);
  if (window == nullptr) window = rootWindow;
  translateInto(window, event);
  FXWindow* target = mouseGrabWindow;
  if (target == nullptr) {
    FXWindow* child = window->childAtPoint(event.winX, event.winY);
    target = child != nullptr ? child : window;
  }
  translateInto(target, event);
  event.time = press ? input.time : 0;
  event.state = (event.state & kButtonBits) | uint32_t(input.modifiers);
  if (press) countClick();
  const bool allowed = mouseGrabWindow != nullptr || isModalAllowed(target);
  if (!press) {
    if (allowed) sendInput(target, button.type);
    return;
  }
  if (!allowed) {
    application->beep();
    return;
  }
  FXWindow* shell = target->getShell();
  if (shell != nullptr && !shell->hasFocus()) shell->setFocus();
  sendInput(target, button.type);
}

void FXAppCore::countClick() {
  const bool again = !event.moved && event.time - event.clickTime < clickSpeed &&
                     event.code == event.clickButton;
  event.clickCount = again ? event.clickCount + 1 : 1;
  event.clickX = event.winX;
  event.clickY = event.winY;
  event.clickButton = event.code;
  event.clickTime = event.time;
  if (std::popcount(event.state & kButtonBits) == 1) event.moved = 0;
}

void FXAppCore::dispatchKey(const GrInputEvent& input) {
  const bool afterKeyPress = event.type == MsgKeyPress && !keyPressSpent;
  keyPressSpent = false;
  event.time = input.time;
  event.winX = event.winY = event.rootX = event.rootY = 0;
  event.code = toolkitKeyCode(uint32_t(input.keysym));
  event.state = uint32_t(input.modifiers);
  if (afterKeyPress && isModifierKey(uint32_t(input.keysym))) event.state |= FXStateModifierAfterKey;
  event.text = keyText(input);
  const uint32_t type = input.code == GrEventKeyPress ? MsgKeyPress : MsgKeyRelease;
  event.type = int32_t(type);
  FXWindow* target = keyboardGrabWindow != nullptr ? keyboardGrabWindow : focusWindow;
  if (target == nullptr) {
    target = activeWindow != nullptr ? activeWindow : static_cast<FXWindow*>(rootWindow);
    if (target == nullptr) return;
    target->handle(application, fxsel(MsgFocusSelf, 0), nullptr);
  }
  keyWindow = target;
  if (isModalAllowed(target))
    sendInput(target, type);
  else
    application->beep();
}

FXUnicodeString FXAppCore::keyText(const GrInputEvent& input) {
  const int count = input.characterCount < 0 ? 0 : input.characterCount > 2 ? 2 : input.characterCount;
  const uint32_t units[2] = {uint32_t(input.firstCharacter), uint32_t(input.secondCharacter)};
  if (count == 0) return FXUnicodeString();
  if (units[0] & 0x80000000u) {
    // 8-bit characters, in the default code page.
    char bytes[2];
    for (int i = 0; i < count; ++i) bytes[i] = char(units[i] & 0xFF);
    return FXUnicodeString::fromCodepageN(bytes, count, nullptr);
  }
  char16_t text[2];
  for (int i = 0; i < count; ++i) text[i] = char16_t(units[i] & 0xFFFF);
  return FXUnicodeString::fromUtf16N(text, count);
}

void FXAppCore::dispatchNotice(const GrInputEvent& input, FXWindow* window) {
  if (input.code == GrEventExpose) {
    event.synthetic = 1;
    event.rect = FXRectangle(int16_t(input.x1), int16_t(input.y1), int16_t(input.x2 - input.x1),
                             int16_t(input.y2 - input.y1));
    if (window->getFlags() & FXWindow::FlagNeedsLayout) window->layout();
    window->paintTree(event.rect, nullptr);
    return;
  }
  uint32_t type = MsgCreated;
  switch (input.code) {
    case GrEventWindowDestroyed:
      if (pointerWindow == window) pointerWindow = nullptr;
      type = MsgDestroyed;
      break;
    case GrEventGeometry:
      type = MsgConfigure;
      break;
    case GrEventWindowShown:
      type = MsgMapped;
      break;
    case GrEventWindowHidden:
      type = MsgUnmapped;
      break;
    default:
      break;
  }
  if (type == MsgCreated || type == MsgConfigure) {
    int32_t x = input.x1;
    int32_t y = input.y1;
    const FXWindow* parent = window->getParent();
    if (parent != nullptr && parent->platformWindow() != nullptr) {
      x -= parent->platformWindow()->rect().x1;
      y -= parent->platformWindow()->rect().y1;
    }
    event.rect = FXRectangle(int16_t(x), int16_t(y), int16_t(input.x2 - input.x1),
                             int16_t(input.y2 - input.y1));
  }
  sendInput(window, type);
}
