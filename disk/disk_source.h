#pragma once
// What the whole-disk operations ask of the disk they copy from. Engine thread only.

#include <cstdint>

class stddisk;

// The source disk of 38, 39 and 40: a physical disk with the destination's sector size; null
// with error 11 otherwise.
stddisk* same_kind_source(stddisk* destination, int32_t source_handle);
