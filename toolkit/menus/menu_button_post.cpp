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

// Along the button's side: the pane's top lined up, centred, at the bottom or stretched.
void FXMenuButton::placeBeside(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
  const uint32_t attach = options & MenuButtonAttachMask;
  x = popupDirection() == MenuButtonRight ? x + offsetX + width : x - offsetX - w;
  if (attach == MenuButtonAttachBoth)
    h = height;
  else if (attach == MenuButtonAttachCenter)
    y += (height - h) / 2;
  else if (attach == MenuButtonAttachEnd)
    y += height - h;
  y += offsetY;
}

// Above or below: the pane's left edge lined up, centred, at the right or stretched. Below, the
// pane flips above the button when the screen ends first.
void FXMenuButton::placeAboveOrBelow(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
  const uint32_t attach = options & MenuButtonAttachMask;
  const bool up = popupDirection() == MenuButtonUp;
  if (!up) h = pane->getDefaultHeight(w);
  if (attach == MenuButtonAttachBoth)
    w = width;
  else if (attach == MenuButtonAttachCenter)
    x += (width - w) / 2;
  else if (attach == MenuButtonAttachEnd)
    x += width - w;
  x += offsetX;
  if (up) {
    y = y - offsetY - h;
    return;
  }
  const int32_t buttonY = y;
  y = y + offsetY + height;
  if (y + h > getRoot()->getHeight()) y = buttonY - offsetY - h;
}

// A shrink-wrapped pane opens at its default size, so the panes opening up and left are set off
// by the size they will have, not by the one left from the last time.
FXRectangle FXMenuButton::panePlacement() {
  if (pane == nullptr) return FXRectangle();
  int16_t sx = 0;
  int16_t sy = 0;
  translateToScreen(sx, sy);
  int32_t x = sx;
  int32_t y = sy;
  int32_t w = 0;
  int32_t h = 0;
  paneSize(w, h);
  if (opensSideways())
    placeBeside(x, y, w, h);
  else
    placeAboveOrBelow(x, y, w, h);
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
