#include "disk/vol_handler.h"

#include "disk/engine_hooks.h"

int32_t forced_lock_count = 0;
int32_t forced_write_count = 0;

namespace {

// The forced counters count down at most to zero: a release they never counted (a write released
// on a volume forced for reading only) must not leave a debt that hides the next forced write.
void count_down(int32_t& count) {
  if (count > 0) --count;
}

}  // namespace

vol_handler::vol_handler(uint32_t lock_bits) : lock_mode(lock_bits) {}

// A forced lock whose other bits were released was counted down then: counting it down again
// would leave the count non-zero, and every later busy volume would be forced without a question.
vol_handler::~vol_handler() {
  if ((lock_mode & kLockForced) && (lock_mode & ~uint32_t(kLockForced))) {
    count_down(forced_lock_count);
    count_down(forced_write_count);
  }
}

bool vol_handler::sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                            uint32_t& done) {
  return robust_transfer(op, first, buffer, count, done);
}

int32_t vol_handler::get_error_id() { return int32_t(error_id); }

int32_t vol_handler::get_owner_handle() { return owner_handle; }

uint8_t* vol_handler::get_aux_block2() { return nullptr; }

uint32_t vol_handler::get_base_sector() { return base_sector; }

void vol_handler::region_changed() {}

bool vol_handler::bind_region(stddisk*, uint32_t, uint32_t, uint8_t) { return false; }

int32_t vol_handler::drop_file_system() { return 0; }

uint32_t vol_handler::get_use_flags() { return 0; }

intptr_t vol_handler::describe_users() { return 0; }

uint64_t vol_handler::get_size() { return 0; }

bool vol_handler::try_lock() { return false; }

bool vol_handler::try_lock_exclusive() { return false; }

void vol_handler::apply_letter(uint8_t, bool*) {}

int32_t vol_handler::close_users() { return 0; }

void vol_handler::on_shown() {}

void vol_handler::on_unlocked() {}

snapshot_volume* vol_handler::open_snapshot(bool) { return nullptr; }

bool vol_handler::get_snapshot_stamp(uint64_t&) { return false; }

uint64_t ldm_stub_vol_handler::get_device_id() { return 1; }

bool is_access_locked(uint32_t mode) {
  return (mode & (kLockAccess | kLockWrite)) && !(mode & kLockForced);
}

namespace {

// Asks until the volume is held or the answer settles it; held reports whether it is.
bool settle_busy_volume(vol_handler* volume, bool exclusive, bool refuse_on_busy, int32_t argument,
                        bool& held) {
  bool closed_users = false;
  for (;;) {
    if (exclusive ? volume->try_lock_exclusive() : volume->try_lock()) {
      held = true;
      return true;
    }
    if (refuse_on_busy) return false;
    int answer;
    if (exclusive) {
      answer = 1;
    } else if (forced_lock_count) {
      answer = 4;
    } else {
      uint32_t flags = volume->get_use_flags() + (closed_users ? 0x4000 : 0);
      intptr_t text = volume->describe_users();
      answer = call_hook_volume_lock_answer(argument, int(flags), text);
      delete[] reinterpret_cast<char*>(text);
    }
    switch (answer) {
      case 1:
        return false;
      case 3:
        volume->ignore_in_use = 1;
        return true;
      case 4:
        held = true;
        ++forced_lock_count;
        volume->lock_mode |= kLockForced;
        return true;
      case 5:
        continue;
      case 6:
        volume->close_users();
        closed_users = true;
        continue;
      default:
        return true;
    }
  }
}

// A request again on a volume that holds only a forced lock is forced too, and so counted, as is
// a write on any volume that holds a forced lock.
void count_requests_on_forced_volume(const vol_handler* volume, uint32_t mode) {
  if (volume->lock_mode == kLockForced && (mode & (kLockAccess | kLockWrite))) ++forced_lock_count;
  if ((volume->lock_mode & kLockForced) && (mode & kLockWrite)) ++forced_write_count;
}

// Also for a volume that is already held: a write request then replaces the plain access bit, and
// the volume remembers that writing was asked for.
void take_write_request(vol_handler* volume, uint32_t& mode, bool& refuse_on_busy) {
  volume->lock_mode &= ~uint32_t(kLockAccess);
  refuse_on_busy = volume->ignore_in_use;
  if (!(mode & kLockWrite)) return;
  // A write never waits for the volume's users.
  refuse_on_busy = true;
  if (mode & kLockAccess) mode &= ~uint32_t(kLockWrite);
  volume->locked_for_write = 1;
}

void report_lock_attempt(int32_t argument) {
  if (lock_progress.total == 0) lock_progress = {0, 1};
  call_hook_lock_progress(argument, lock_progress.done, lock_progress.total);
}

void count_lock_attempt() {
  if (++lock_progress.done < lock_progress.total) return;
  call_hook_lock_progress(0, lock_progress.total, lock_progress.total);
  lock_progress = {0, 0};
}

}  // namespace

bool lock_volume(vol_handler* volume, uint32_t mode, int32_t argument, bool quiet) {
  const bool exclusive = mode & kLockExclusive;
  if (exclusive) {
    if (mode != kLockExclusive) return false;
    if (volume->lock_mode & kLockExclusive) return true;
    if (is_access_locked(volume->lock_mode)) return false;
  }
  count_requests_on_forced_volume(volume, mode);
  bool held = volume->get_device_id() == 0 || (!exclusive && volume->lock_mode != 0);
  const bool silent = quiet || held;
  bool refuse_on_busy = false;
  take_write_request(volume, mode, refuse_on_busy);
  bool result = true;
  if (!silent) report_lock_attempt(argument);
  if (!held) result = settle_busy_volume(volume, exclusive, refuse_on_busy, argument, held);
  if (!silent) count_lock_attempt();
  if (held) volume->lock_mode |= mode;
  return result;
}

void unlock_volume(vol_handler* volume, uint32_t mode) {
  uint32_t old = volume->lock_mode;
  bool exclusive = mode & kLockExclusive;
  if (exclusive && !(old & kLockExclusive)) {
    mode &= ~uint32_t(kLockExclusive);
    exclusive = false;
  }
  if (exclusive) mode = kLockExclusive;
  volume->lock_mode = old & ~mode;
  if (!exclusive && (old & kLockForced)) {
    if ((old & ~uint32_t(kLockForced)) && !(volume->lock_mode & ~uint32_t(kLockForced))) {
      count_down(forced_lock_count);
      count_down(forced_write_count);
    }
    return;
  }
  if (volume->get_device_id() == 0) return;
  if (exclusive || (old != 0 && volume->lock_mode == 0)) volume->on_unlocked();
}

void release_volume(vol_handler* volume) {
  if (volume && --volume->references <= 0) delete volume;
}
