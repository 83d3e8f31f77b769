#include "toolkit/app/signal_table.h"

#include <signal.h>

#include <atomic>

#include "graphics/event_wait.h"

namespace {

std::atomic<bool> caught[FXSignalSlots];
// Set after a slot's flag: a loop turn with nothing caught skips the scan of the slots.
std::atomic<bool> anyCaught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need a lock-free flag");

void deferSignal(int number) {
  if (number >= 0 && number < FXSignalSlots) caught[number].store(true, std::memory_order_release);
  anyCaught.store(true, std::memory_order_release);
  GrWakeUpFromSignal();
}

}  // namespace

bool fxinstallsignalhandler(int32_t number, uint32_t flags) {
  struct sigaction action{};
  action.sa_handler = &deferSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = int(flags);
  return sigaction(number, &action, nullptr) == 0;
}

bool fxresetsignalhandler(int32_t number) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  return sigaction(number, &action, nullptr) == 0;
}

bool fxtakeanycaughtsignal() { return anyCaught.exchange(false, std::memory_order_acq_rel); }

void fxkeepcaughtsignals() { anyCaught.store(true, std::memory_order_release); }

bool fxtakecaughtsignal(int32_t number) {
  return caught[number].exchange(false, std::memory_order_acq_rel);
}

void fxforgetcaughtsignal(int32_t number) { caught[number].store(false, std::memory_order_release); }
