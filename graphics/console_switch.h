#pragma once
// Process-controlled console switching. The kernel sends signal 12 both to ask for the console
// and to give it back; the handler only notes the request and writes the keyboard's wake
// descriptor, whose reader nudges the event wait. The event wait then serves the request on the
// GUI thread, holding the GUI mutex, so no thread that paints under the GUI lock is half-way
// through a drawing. While the console is away every drawing goes into a scratch buffer, so no
// byte of the frame buffer changes, and the pointer position is still kept.

// The signal the kernel sends for both requests.
constexpr int GrConsoleSwitchSignal = 12;

// Installs the handler for signal 12 on behalf of the console `console`; `wake` is an eventfd.
void GrArmConsoleSwitch(int console, int wake);
// Restores signal 12's previous handling and forgets the requests not yet served.
void GrDisarmConsoleSwitch();
// GUI thread, holding the GUI mutex: releases the console (VT_RELDISP 1) or takes it back
// (VT_ACKACQ, keyboard resync, the whole window tree damaged) for each request noted.
void GrServeConsoleSwitch();
