#pragma once
// Colour words travel as the data pointer of change and command messages.

#include <cstdint>

inline void* fxcolordata(uint32_t colour) { return reinterpret_cast<void*>(uintptr_t(colour)); }
inline uint32_t fxdatacolor(const void* data) { return uint32_t(reinterpret_cast<uintptr_t>(data)); }
