#pragma once
// What the whole-disk operations ask of the disk they write and the disk they copy from. Engine
// thread only.

#include <cstdint>

class stddisk;

// The current disk, when it can be written; null with error 3 (none, or a disk with a known BIOS
// number when that is refused) or 22 otherwise.
stddisk* writable_current_disk(bool refuse_bios_numbered = false);

// The source disk of 38, 39 and 40: a physical disk with the destination's sector size; null
// with error 11 otherwise.
stddisk* same_kind_source(stddisk* destination, int32_t source_handle);
