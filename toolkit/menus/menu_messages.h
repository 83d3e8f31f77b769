#pragma once
// The data words the menu windows pass each other: post and unpost modes as numbers, the event
// record of input messages, and the crossing code of enter and leave; and the test by which an
// entry that posts a pane counts the open pane as part of itself.

#include <cstdint>

#include "toolkit/app/event.h"
#include "toolkit/menus/popup.h"

// Crossing code of an enter or leave that no grab or ungrab caused.
inline constexpr uint32_t FXPlainCrossing = 0;

// A number passed as a message's data word.
inline void* fxdataword(uintptr_t value) { return reinterpret_cast<void*>(value); }

inline FXEvent* fxeventof(void* data) { return static_cast<FXEvent*>(data); }

// A crossing without an event record counts as a plain one.
inline uint32_t fxcrossingkind(const void* data) {
  return data != nullptr ? static_cast<const FXEvent*>(data)->code : FXPlainCrossing;
}

// Whether the point, in the coordinates of `entry`'s parent, lies in `pane` while it is shown
// (the pane asks its own open sub-panes in turn).
inline bool fxinpostedpane(const FXWindow* entry, const FXPopup* pane, int32_t x, int32_t y) {
  if (pane == nullptr || !pane->isShown() || entry->getParent() == nullptr) return false;
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  entry->getParent()->translateToScreen(screenX, screenY);
  return pane->contains(screenX, screenY);
}

// Hands a press that closed a menu on to `window` as an entry and a press of `type`, with the
// event's window position made the window's own; the window's answer to the press.
int32_t fxredeliverpress(FXObject* sender, FXWindow* window, uint32_t type, void* data);
