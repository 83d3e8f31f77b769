#pragma once
// The mouse, read from the gpm repeater on a thread of its own. The reader moves the pointer at
// once and queues button changes in a ring that the event wait empties on the GUI thread.
//
// Roles: the reader takes 5-byte packets from "/dev/gpmdata", resynchronising on the packet's
// first byte, moves the pointer and queues button changes under the mouse mutex, then nudges
// the event wait. Shutdown: a stop flag and a wake descriptor end the reader's poll; stop holds
// no mouse mutex while it joins. Lock order: mouse mutex, then screen mutex.

#include <mutex>

#include "graphics/input_event.h"

// Starts the reader when a gpm daemon listens on "/dev/gpmctl" and "/dev/gpmdata" opens; without
// them the program runs without a mouse. Called by screen open.
void GrStartMouse();
// Ends the reader and closes the device. Called by screen close.
void GrStopMouse();
// Forgets the current pointer shape and puts the pointer at the screen centre (a mode read).
void GrResetPointer();
// The pointer position and the button byte of the last button change (gpm's: bit 2 left, bit 1
// middle, bit 0 right, a clear bit pressed).
void GrQueryPointer(int* x, int* y, int* buttons);

// The event wait's side, GUI thread.
// Whether the mouse has something to report.
bool GrMousePending();
// Takes the next mouse event into the record: a motion first when the position moved, then the
// button changes lowest bit first.
bool GrTakeMouseEvent(GrInputEvent& event);

// The pointer position without the mouse mutex, for the paint bracket.
void GrMousePosition(int& x, int& y);
std::mutex& GrMouseMutex();
