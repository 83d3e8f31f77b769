#include "disk/change_notices.h"

#include <atomic>

#include "core/scoped_mutex.h"
#include "disk/device_channel.h"
#include "disk/engine_hooks.h"

namespace {

std::atomic<int> depth{-1};
bool notice_pending = false;
std::atomic<bool> lock_made{true};

// Takes and clears the pending notice.
bool take_pending() {
  ScopedMutex guard(notice_lock());
  const bool pending = notice_pending;
  notice_pending = false;
  return pending;
}

}  // namespace

void notify_change() {
  if (depth == 0) {
    call_hook_devices_changed();
    return;
  }
  ScopedMutex guard(notice_lock());
  notice_pending = true;
}

void deliver_pending_notice() {
  if (depth == 0 && take_pending()) call_hook_devices_changed();
}

void enable_notices(bool on) {
  depth = on ? 0 : -1;
  deliver_pending_notice();
}

void suspend_notices(bool suspend) {
  if (depth < 0) return;
  if (suspend) {
    ++depth;
    return;
  }
  int current = depth;
  while (current > 0 && !depth.compare_exchange_weak(current, current - 1)) {
  }
  deliver_pending_notice();
}

void disable_notices() { depth = -1; }

void notice_lock_control(int op) {
  switch (op) {
    case 0:
      lock_made = true;
      break;
    case 1:
      lock_made = false;
      break;
    case 2:
      if (lock_made) notice_lock().Lock();
      break;
    case 3:
      if (lock_made) notice_lock().Unlock();
      break;
    default:
      break;
  }
}

int notice_depth() { return depth; }
