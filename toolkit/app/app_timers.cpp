// Timers, chores and signals of the event loop, and its suspension. Due times are microseconds on
// the monotonic clock, so neither a clock set by DHCP or hwclock nor 2038 moves them.

#include <cstdint>

#include "core/monotonic_clock.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/diagnostics.h"

void FXAppCore::sendLoopMessage(FXObject* target, uint32_t type, uint32_t identifier, void* data) {
  if (target->handle(application, fxsel(type, identifier), data) != 0) refresh(nullptr);
}

FXTimer FXAppCore::addTimeout(uint32_t milliseconds, FXObject* target, uint32_t identifier) {
  const uint64_t due = Processor::MonotonicMicroseconds() + uint64_t(milliseconds) * 1000u;
  return FXTimer{timers.insertByDueTime(due, target, identifier)};
}

void FXAppCore::removeTimeout(FXTimer timer) {
  if (!timer) return;
  if (!timers.remove(timer)) fxwarn(" FXAppCore::removeTimeout timer not found!\r\n");
}

bool FXAppCore::handleTimeouts() {
  // Every loop turn comes here: without timers it needs no clock.
  if (timers.empty()) return false;
  const uint64_t now = Processor::MonotonicMicroseconds();
  while (!timers.empty() && timers.firstDue() <= now) {
    const FXLoopEntry fired = timers.takeFirst();
    // Recycled only after the handler: a timer it adds gets a record of its own.
    if (fired.target != nullptr) sendLoopMessage(fired.target, MsgTimeout, fired.identifier, &event);
    timers.recycle(fired.slot);
  }
  return false;
}

bool FXAppCore::getRemainingTime(int64_t& seconds, int64_t& microseconds) const {
  if (timers.empty()) return false;
  const uint64_t now = Processor::MonotonicMicroseconds();
  const uint64_t due = timers.firstDue();
  const uint64_t left = due > now ? due - now : 0;
  seconds = int64_t(left / 1000000u);
  microseconds = int64_t(left % 1000000u);
  return true;
}

FXChore FXAppCore::addChore(FXObject* target, uint32_t identifier) {
  return FXChore{chores.append(target, identifier)};
}

void FXAppCore::removeChore(FXChore chore) {
  if (!chore) return;
  if (!chores.remove(chore)) fxwarn(" FXAppCore::removeChore chore not found!\r\n");
}

bool FXAppCore::handleChores() {
  if (chores.empty()) return false;
  const FXLoopEntry chore = chores.takeFirst();
  if (chore.target != nullptr) sendLoopMessage(chore.target, MsgChore, chore.identifier, &event);
  chores.recycle(chore.slot);
  return !chores.empty();
}

void FXAppCore::addSignal(int32_t signal, FXObject* target, uint32_t identifier, bool, uint32_t flags) {
  // Immediate delivery is deferred like the rest: message handlers are not safe inside a signal
  // handler.
  if (signal < 0 || signal >= FXSignalSlots)
    fxfatal("%s::addSignal: bad signal number\n", application->getClassName());
  if (!signalSlots) signalSlots = std::make_unique<FXSignalSlot[]>(FXSignalSlots);
  FXSignalSlot& slot = signalSlots[signal];
  slot.target = target;
  slot.identifier = identifier;
  if (slot.installed) return;
  fxforgetcaughtsignal(signal);
  if (!fxinstallsignalhandler(signal, flags)) {
    fxwarn("%s::addSignal: error setting signal handler\n", application->getClassName());
    slot = FXSignalSlot{};
    if (signalCount == 0) signalSlots.reset();
    return;
  }
  slot.installed = true;
  ++signalCount;
}

void FXAppCore::removeSignal(int32_t signal) {
  if (signal < 0 || signal >= FXSignalSlots)
    fxfatal("%s::removeSignal: bad signal number\n", application->getClassName());
  if (!signalSlots || !signalSlots[signal].installed) return;
  if (!fxresetsignalhandler(signal))
    fxwarn("%s::removeSignal: error removing signal handler\n", application->getClassName());
  signalSlots[signal] = FXSignalSlot{};
  fxforgetcaughtsignal(signal);
  if (--signalCount == 0) signalSlots.reset();
}

bool FXAppCore::handleSignals() {
  if (signalCount == 0 || !fxtakeanycaughtsignal()) return false;
  for (int32_t number = 0; number < FXSignalSlots; ++number) {
    if (!signalSlots[number].installed || !fxtakecaughtsignal(number)) continue;
    FXObject* target = signalSlots[number].target;
    if (target == nullptr) continue;
    const uint32_t selector = fxsel(MsgSignal, signalSlots[number].identifier);
    if (target->handle(application, selector, reinterpret_cast<void*>(intptr_t(number))) != 0) {
      refresh(nullptr);
      // Slots after this one may hold signals too.
      fxkeepcaughtsignals();
      return true;
    }
  }
  return false;
}

bool FXAppCore::suspend() {
  if (suspended) return false;
  if (FXObject* focus = fxwindowobject(focusWindow)) {
    focusWindow = nullptr;
    sendLoopMessage(focus, MsgFocusOut, 0, &event);
  }
  if (FXObject* grab = fxwindowobject(keyboardGrabWindow)) {
    keyboardGrabWindow = nullptr;
    // The close command of pop-ups and of the widgets that own them.
    grab->handle(application, fxsel(MsgCommand, 39), reinterpret_cast<void*>(intptr_t(1)));
  }
  suspended = true;
  mouseGrabWindow = nullptr;
  timers.park();
  chores.park();
  return true;
}

bool FXAppCore::resume() {
  const bool was = suspended;
  if (suspended) {
    timers.unparkByDueTime();
    chores.unparkAtEnd();
    suspended = false;
  }
  refreshRequested = true;
  return was;
}
