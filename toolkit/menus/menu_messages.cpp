#include "toolkit/menus/menu_messages.h"

int32_t fxredeliverpress(FXObject* sender, FXWindow* window, uint32_t type, void* data) {
  FXEvent* event = fxeventof(data);
  int16_t x = event->rootX;
  int16_t y = event->rootY;
  window->translateFromScreen(x, y);
  event->winX = x;
  event->winY = y;
  window->handle(sender, fxsel(MsgEnter, 0), data);
  return window->handle(sender, fxsel(type, 0), data);
}
