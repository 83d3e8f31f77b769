#pragma once
// Slots for tree items: a big tree makes and drops its items by the hundred thousand, and one
// heap block each costs more than the item's own work. Slots come from chunks of many and go back
// to a free list; when the last live slot goes, the chunks go too. Blocks of another size (derived
// items) use the heap. Under AddressSanitizer free slots are poisoned. GUI thread only.

#include <cstddef>

void* fxtreeitemslot(size_t size);
void fxtreeitemrelease(void* slot, size_t size);
