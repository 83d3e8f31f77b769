#pragma once
// The one blocking wait of the GUI thread: it delivers pending exposes, then records that tests
// posted, then mouse events, then key events, and otherwise sleeps until a reader nudges it (it
// then re-checks its inputs) or another thread wakes it (it then returns false so the toolkit runs
// its posted work).
//
// The GUI thread holds the GUI mutex except inside the wait; other threads bracket their work
// on GUI objects with GrLockGui / GrUnlockGui. The screen's owner gives up every level it holds
// while it waits; another thread that runs a nested loop (holding the mutex twice) gives up one. The event mutex is never held together with the
// GUI mutex, and a wake-up counted while the GUI thread is busy ends its next wait at once.

#include "graphics/input_event.h"

// A time-out measured from the call on the process's monotonic clock; {0, 0} polls.
struct GrTimeout {
  long seconds = 0;
  long microseconds = 0;
};

// True when the record was filled with an input event; false when woken or timed out. Without a
// time-out the wait has no limit. GUI thread, holding the GUI mutex.
bool GrWaitEvent(GrInputEvent* event, const GrTimeout* timeout);
// An expose, a mouse event or key bytes wait. GUI thread.
bool GrEventPending();
// Any thread: the current or next wait returns false.
void GrWakeUp();
// Async-signal-safe, for signal handlers: the current or next wait returns false. It takes no
// lock (one write to an eventfd), so a handler may call it whatever the thread was doing.
void GrWakeUpFromSignal();
// Any thread (the readers): the wait re-checks its inputs.
void GrNudgeWait();
// Any thread other than the GUI thread, around work on GUI objects.
void GrLockGui();
void GrUnlockGui(bool wake);
// The levels a wait would give up (all of them on the screen's owner), given up around a wait
// for a thread that may need the GUI; answers the count to take back afterwards.
int GrGiveUpGui();
void GrTakeBackGui(int levels);

// Test seam: queues a ready record that the wait delivers, in posting order, after pending exposes
// and ahead of the mouse and the keys. A mouse record without a window gets the one under its
// pointer when it is taken, as the mouse's own records do; nothing else is changed. Any thread:
// the wait re-checks its inputs.
void GrPostInputEvent(const GrInputEvent& event);
// Drops the posted records not yet taken (their windows go with the screen). GUI thread.
void GrDropPostedEvents();
