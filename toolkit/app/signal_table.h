#pragma once
// The 64 operating-system signal slots of the event loop. A caught signal only sets its slot's
// lock-free flag and rings the graphics layer's signal doorbell: message handlers never run
// inside a signal handler. The flags live in static storage, so a handler never reaches memory
// that the GUI thread may free; the targets and identifiers are the core's (GUI thread).

#include <cstdint>

class FXObject;

constexpr int32_t FXSignalSlots = 64;

struct FXSignalSlot {
  FXObject* target = nullptr;
  uint32_t identifier = 0;
  bool installed = false;
};

// Installs the deferring handler for the signal with the given sigaction flags; false (errno
// kept) when sigaction refused.
bool fxinstallsignalhandler(int32_t number, uint32_t flags);
// Gives the signal its default action back; false when sigaction refused.
bool fxresetsignalhandler(int32_t number);
// Takes the slot's caught flag: true once for each catch (catches in between merge).
// Whether any signal was caught since the last call; a scan that stops early keeps the mark.
bool fxtakeanycaughtsignal();
void fxkeepcaughtsignals();
bool fxtakecaughtsignal(int32_t number);
void fxforgetcaughtsignal(int32_t number);
