// The bar graph's keyboard: the arrows move the focus between blocks (or scroll in the
// no-selection mode), the page keys scroll, Space picks the focused block, Insert and keypad
// Delete go to the browser's processor.
#include "appframe/processor.h"
#include "diskadmin/da_graph_view.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/scrollbar.h"

namespace {

// Left, Up, Right, Down, Page Up, Page Down: plain and keypad codes run in the same order.
constexpr uint32_t kPlainLeft = 0xFF51, kKeypadLeft = 0x7F96;
constexpr uint32_t kPlainPageUp = 0xFF55, kKeypadPageUp = 0x7F9A;
constexpr uint32_t kInsert = 0xFF63, kKeypadInsert = 0x7F9E, kKeypadDelete = 0x7F9F;
constexpr int32_t kNoArrow = -1;

// Left, Up, Right, Down as 0 to 3 in key order.
int32_t arrowOf(uint32_t code) {
  if (code >= kPlainLeft && code <= kPlainLeft + 3) return int32_t(code - kPlainLeft);
  if (code >= kKeypadLeft && code <= kKeypadLeft + 3) return int32_t(code - kKeypadLeft);
  return kNoArrow;
}

// Page Up -1, Page Down 1, else 0.
int32_t pageOf(uint32_t code) {
  if (code == kPlainPageUp || code == kKeypadPageUp) return -1;
  if (code == kPlainPageUp + 1 || code == kKeypadPageUp + 1) return 1;
  return 0;
}

// The navigation direction of each arrow in key order (Left, Up, Right, Down).
constexpr int32_t kDirections[] = {0, 2, 1, 3};

}  // namespace

int32_t FXVDaGraphView::onKeyPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || !isEnabled()) return 0;
  if (getTarget() != nullptr && getTarget()->handle(this, fxsel(MsgKeyPress, message), data))
    return 1;
  return pressKey(*event);
}

int32_t FXVDaGraphView::onKeyRelease(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || !isEnabled()) return 0;
  const int32_t arrow = arrowOf(event->code);
  return arrow == 0 || arrow == 2 ? 1 : 0;
}

int32_t FXVDaGraphView::pressKey(const FXEvent& event) {
  const int32_t arrow = arrowOf(event.code);
  const int32_t horizontalStep = horizontal != nullptr ? horizontal->getLine() : 0;
  const int32_t verticalStep = vertical != nullptr ? vertical->getLine() : 0;
  if (arrow != kNoArrow) {
    if (options & NoSelection) {
      static constexpr int32_t kSigns[] = {-1, 1, 1, -1};
      return arrow == 0 || arrow == 2 ? scrollBy(kSigns[arrow] * horizontalStep, 0)
                                      : scrollBy(0, kSigns[arrow] * verticalStep);
    }
    if (FXVTerminal* next = positionInDirection(kDirections[arrow]).element)
      focusElement(next, event.code, event.state);
    return 1;
  }
  if (const int32_t page = pageOf(event.code)) return scrollBy(0, -page * verticalStep);
  if (fxisspacekey(event.code)) {
    if (event.state & (FXStateControl | FXStateAlt)) return 0;
    FXVBrowserItem* item = focusItem();
    if (item != nullptr) browser->activateItem(item, event.code, event.state, true);
    return 1;
  }
  if (event.code == kInsert || event.code == kKeypadInsert) return sendToProcessor(InsertCommand);
  if (event.code == kKeypadDelete) return sendToProcessor(DeleteCommand);
  return 0;
}

int32_t FXVDaGraphView::scrollBy(int32_t dx, int32_t dy) {
  setPosition(positionX + dx, positionY + dy);
  return 1;
}

int32_t FXVDaGraphView::sendToProcessor(uint32_t command) {
  auto* processor = dynamic_cast<FXVProcessor*>(browser->getProcessor());
  if (processor == nullptr || !processor->hasOperation(command)) return 0;
  processor->onCommandOperation(command, nullptr);
  return 1;
}
