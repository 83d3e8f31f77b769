#pragma once
// The data words the menu windows pass each other: post and unpost modes as numbers, the event
// record of input messages, and the crossing code of enter and leave.

#include <cstdint>

#include "toolkit/app/event.h"

// Crossing code of an enter or leave that no grab or ungrab caused.
inline constexpr uint32_t FXPlainCrossing = 0;

// A number passed as a message's data word.
inline void* fxdataword(uintptr_t value) { return reinterpret_cast<void*>(value); }

inline FXEvent* fxeventof(void* data) { return static_cast<FXEvent*>(data); }

// A crossing without an event record counts as a plain one.
inline uint32_t fxcrossingkind(const void* data) {
  return data != nullptr ? static_cast<const FXEvent*>(data)->code : FXPlainCrossing;
}
