// The wait cursor and the standard cursors.

#include "graphics/cursor.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/id.h"

namespace {

// The top bit of the wait count hides the wait cursor without losing the count.
constexpr uint32_t kWaitSuppressed = 0x80000000;
constexpr uint32_t kWaitCountMask = 0x7FFFFFFF;

}  // namespace

bool FXAppCore::isWaitCursorShowing() const {
  return (waitCount & kWaitCountMask) != 0 && !(waitCount & kWaitSuppressed);
}

void FXAppCore::showCursor(FXCursor* cursor) {
  FXId* resource = fxcursorid(cursor);
  if (resource == nullptr) return;
  if (resource->id() == nullptr) resource->create();
  GrSetCursor(static_cast<GrCursor*>(resource->id()));
}

void FXAppCore::beginWaitCursor(int32_t amount) {
  if (amount < 0)
    waitCount &= kWaitCountMask;
  else
    waitCount = (waitCount & kWaitSuppressed) | ((waitCount + uint32_t(amount)) & kWaitCountMask);
  if (isWaitCursorShowing()) showCursor(waitCursor);
}

// Answers what beginWaitCursor takes to undo it: -1 shows a wait cursor that an end-now hid
// again, 1 counts back up.
int32_t FXAppCore::endWaitCursor(bool now) {
  if (!initialized) fxfatal("%s::endWaitCursor: should open display first.\n", getClassName());
  int32_t undo = 0;
  if (now) {
    if (isWaitCursorShowing()) undo = -1;
    waitCount |= kWaitSuppressed;
  } else {
    if ((waitCount & kWaitCountMask) == 0) return 0;
    --waitCount;
    undo = 1;
    if (isWaitCursorShowing()) return undo;
  }
  // Without cursor classes there is no pointer shape to restore.
  FXId* wait = fxcursorid(waitCursor);
  if (wait == nullptr) return undo;
  if (wait->id() == nullptr)
    fxfatal("%s::endWaitCursor: wait cursor not created yet.\n", getClassName());
  showCursor(cursorWindow != nullptr ? fxwindowcursor(cursorWindow) : cursors[0]);
  return undo;
}

void FXAppCore::setWaitCursor(FXCursor* cursor) {
  if (!initialized) fxfatal("%s::setWaitCursor: should open display first.\n", getClassName());
  if (cursor == nullptr) fxfatal("%s::setWaitCursor: NULL wait cursor.\n", getClassName());
  if (cursor == waitCursor) return;
  waitCursor = cursor;
  if (isWaitCursorShowing()) showCursor(waitCursor);
}

void FXAppCore::setDefaultCursor(uint32_t index, FXCursor* cursor) {
  if (cursor == nullptr) fxfatal("%s::setDefaultCursor: NULL default cursor.\n", getClassName());
  cursors[index] = cursor;
}
