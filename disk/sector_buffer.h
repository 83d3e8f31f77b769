#pragma once
// The engine's shared scratch sector: every single-sector read-modify-write of the engine (sector
// 0, partition tables, probes) goes through it, so no access allocates and the data always sits
// at an address aligned to the sector size, as raw devices need. Not locked: only the engine
// thread touches it. The buffer only grows; a pointer taken before a device with a larger sector
// size was opened is stale.

#include <cstdint>

class simpledisk;

// The aligned buffer, one sector of sector_buffer_size() bytes; null before any device was opened.
uint8_t* sector_buffer();
uint32_t sector_buffer_size();

// Sets the device's sector size, growing the shared buffer to fit it. False, with nothing changed,
// when size is 0 or not a power of two, or the buffer cannot be grown.
bool set_sector_size(simpledisk& device, uint32_t size);
