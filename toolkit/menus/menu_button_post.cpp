// Posting and unposting the menu button's pane: where it opens and who holds the grabs.
#include "toolkit/menus/menu_button.h"

#include "toolkit/menus/popup.h"

void FXMenuButton::paneSize(int32_t& w, int32_t& h) {
  if (pane->getOptions() & PopupShrinkWrap) {
    w = pane->getDefaultWidth();
    h = pane->getDefaultHeight(w);
  } else {
    w = pane->getWidth();
    h = pane->getHeight();
  }
}

// A shrink-wrapped pane opens at its default size, so the panes opening up and left are set off
// by the size they will have, not by the one left from the last time.
FXRectangle FXMenuButton::panePlacement() {
  int16_t sx = 0;
  int16_t sy = 0;
  translateToScreen(sx, sy);
  int32_t x = sx;
  int32_t y = sy;
  int32_t w = 0;
  int32_t h = 0;
  paneSize(w, h);
  const uint32_t attach = options & MenuButtonAttachMask;
  const uint32_t direction = popupDirection();
  if (direction == MenuButtonRight || direction == MenuButtonLeft) {
    x = direction == MenuButtonRight ? x + offsetX + width : x - offsetX - w;
    if (attach == MenuButtonAttachBoth)
      h = height;
    else if (attach == MenuButtonAttachCenter)
      y += (height - h) / 2;
    else if (attach == MenuButtonAttachEnd)
      y += height - h;
    y += offsetY;
  } else {
    if (direction != MenuButtonUp) h = pane->getDefaultHeight(w);
    if (attach == MenuButtonAttachBoth)
      w = width;
    else if (attach == MenuButtonAttachCenter)
      x += (width - w) / 2;
    else if (attach == MenuButtonAttachEnd)
      x += width - w;
    x += offsetX;
    if (direction == MenuButtonUp) {
      y = y - offsetY - h;
    } else {
      y = y + offsetY + height;
      // No room below: the pane opens above the button.
      if (y + h > getRoot()->getHeight()) y = sy - offsetY - h;
    }
  }
  // No window manager can reach a pane that lies partly off the screen.
  pane->clampToRoot(x, y, w, h);
  return FXRectangle(int16_t(x), int16_t(y), int16_t(w), int16_t(h));
}

void FXMenuButton::grabFollowUp() {
  if (grabbed()) return;
  int32_t px = 0;
  int32_t py = 0;
  uint32_t buttons = 0;
  getCursorPosition(px, py, buttons);
  if (!contains(px + xpos, py + ypos)) grab();
}

void FXMenuButton::sendPost() { handle(this, fxsel(MsgCommand, IdPost), nullptr); }
void FXMenuButton::sendUnpost() { handle(this, fxsel(MsgCommand, IdUnpost), nullptr); }

int32_t FXMenuButton::onCmdPost(FXObject*, uint32_t, void*) {
  if (pane != nullptr) {
    const FXRectangle place = panePlacement();
    if (state != 0) {
      pane->position(place.x, place.y, place.w, place.h);
    } else {
      grabFollowUp();
      if (!grabbedKeyboard()) grabKeyboard();
      pane->popup(this, place.x, place.y, place.w, place.h);
      state = 1;
    }
    update();
  }
  if (FXObject* receiver = getTarget()) receiver->handle(this, fxsel(MsgCommand, IdPost), nullptr);
  return 1;
}

int32_t FXMenuButton::onCmdUnpost(FXObject*, uint32_t, void* data) {
  if (pane != nullptr && state != 0) {
    pane->popdown();
    if (grabbed()) ungrab();
    if (grabbedKeyboard()) ungrabKeyboard();
    state = 0;
    update();
  }
  if (FXObject* receiver = getTarget()) receiver->handle(this, fxsel(MsgCommand, IdUnpost), data);
  return 1;
}
