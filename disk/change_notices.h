#pragma once
// The engine's change-notice gate: every change of the model ends in a notice, which reaches the
// application through the devices-changed hook at once, or is held back (one pending notice)
// while notices are disabled or suspended and delivered when they are enabled or resumed. The
// gate starts disabled. Engine thread and device event thread.

// With notices on, calls the hook now; else marks a notice pending.
void notify_change();
// Delivers a pending notice when notices are on and not suspended.
void deliver_pending_notice();
// Turns notices on (depth 0) or off (disabled), then delivers a pending one.
void enable_notices(bool on);
// Suspends once more, or resumes once and delivers; nothing while disabled.
void suspend_notices(bool suspend);
void disable_notices();
// 0 makes the gate's lock usable, 1 retires it, 2 locks it, 3 unlocks it; locking and unlocking
// do nothing while it is retired.
void notice_lock_control(int op);
// -1 disabled, 0 delivering, above 0 suspended that many times.
int notice_depth();
