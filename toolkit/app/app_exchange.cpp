// What the core keeps about windows beside the input: the references a destroyed window must not
// leave behind, the drag-type names, the data requests between windows, the flush that brings
// the screen up to date, and the window at a screen point.

#include <cstdint>

#include "graphics/event_wait.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"

void FXAppCore::windowDestroyed(FXWindow* window) {
  for (FXWindow** reference : {&focusWindow, &mouseGrabWindow, &keyboardGrabWindow, &keyWindow,
                               &pointerWindow, &dropTarget, &activeWindow})
    if (*reference == window) *reference = nullptr;
  if (cursorWindow == window) cursorWindow = window->getParent();
  if (updateWindow == window) updateWindow = window->getParent();
  if (selectionOwner == window) {
    selectionOwner = nullptr;
    freeChannelTypes(FXChannelSelection);
  }
  if (clipboardOwner == window) {
    clipboardOwner = nullptr;
    freeChannelTypes(FXChannelClipboard);
  }
  if (dragSource == window) {
    dragSource = nullptr;
    dropTarget = nullptr;
    dragWindow = nullptr;
    freeChannelTypes(FXChannelDrag);
  }
  // A later platform window may reuse the address.
  if (dragWindow != nullptr && dragWindow == window->platformWindow()) dragWindow = nullptr;
  timers.removeTarget(window);
  chores.removeTarget(window);
}

void FXAppCore::freeChannelTypes(uint32_t channel) {
  fxfree(&channelTypes[channel]);
  channelTypeCounts[channel] = 0;
}

uint32_t FXAppCore::registerDragType(const FXUnicodeString& name) {
  if (!initialized) fxfatal("%s::registerDragType: Should open display first.\n", application->getClassName());
  for (uint32_t type = 0; type < dragTypeCount; ++type) {
    if (dragTypeNames[type] == name) return type;
  }
  if (dragTypeCount == FXDragTypeCapacity) return 0;
  dragTypeNames[dragTypeCount] = name;
  return dragTypeCount++;
}

FXUnicodeString FXAppCore::getDragTypeName(uint32_t type) const {
  if (!initialized) fxfatal("%s::getDragTypeName: Should open display first.\n", application->getClassName());
  return type < dragTypeCount ? dragTypeNames[type] : dragTypeNames[0];
}

FXWindow* FXAppCore::channelOwner(uint32_t channel) const {
  return channel == FXChannelSelection ? selectionOwner
         : channel == FXChannelClipboard ? clipboardOwner
                                         : dragSource;
}

void FXAppCore::requestData(uint32_t channel, FXWindow*, uint32_t type, uint8_t*& data, uint32_t& size) {
  data = nullptr;
  size = 0;
  FXWindow* owner = channelOwner(channel);
  if (owner == nullptr) return;
  static constexpr uint32_t kRequests[] = {MsgSelectionRequest, MsgClipboardRequest, MsgDndRequest};
  event.type = int32_t(kRequests[channel]);
  event.requestedType = type;
  fxfree(&transferData);
  transferSize = 0;
  owner->handle(application, fxsel(kRequests[channel], 0), &event);
  // The caller owns the block now.
  data = transferData;
  size = transferSize;
  transferData = nullptr;
  transferSize = 0;
}

void FXAppCore::supplyData(FXWindow*, uint32_t, uint8_t* data, uint32_t size) {
  fxfree(&transferData);
  transferData = data;
  transferSize = size;
}

void FXAppCore::copyTypes(uint32_t channel, FXWindow*, uint32_t*& types, uint32_t& count) const {
  types = nullptr;
  count = 0;
  if (channel != FXChannelDrag && channelOwner(channel) == nullptr) return;
  if (channelTypeCounts[channel] == 0) return;
  fxmemdup(&types, sizeof(uint32_t) * channelTypeCounts[channel], channelTypes[channel]);
  count = channelTypeCounts[channel];
}

void FXAppCore::setChannelTypes(uint32_t channel, const uint32_t* types, uint32_t count) {
  freeChannelTypes(channel);
  if (count == 0) return;
  fxmemdup(&channelTypes[channel], sizeof(uint32_t) * count, types);
  channelTypeCounts[channel] = count;
}

bool FXAppCore::flushInputEvents() {
  if (!initialized) return false;
  while (updateStep()) {
  }
  GrInputEvent expose;
  while (GrTakeExpose(&expose)) application->dispatchEvent(&expose);
  return false;
}

FXWindow* FXAppCore::getWindowAt(int32_t x, int32_t y) const {
  FXWindow* window = findWindow(GrWindowAt(x, y, false));
  if (window == nullptr || !(window->getFlags() & FXWindow::FlagHasWindowlessChildren)) return window;
  int16_t wx = int16_t(x);
  int16_t wy = int16_t(y);
  window->translateFromScreen(wx, wy);
  FXWindow* child = window->childAtPoint(wx, wy);
  return child != nullptr ? child : window;
}
