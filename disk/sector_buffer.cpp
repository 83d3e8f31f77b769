#include "disk/sector_buffer.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "disk/simpledisk.h"

namespace {

struct SharedSector {
  std::unique_ptr<uint8_t[]> allocation;
  uint8_t* aligned = nullptr;
  uint32_t size = 0;
};

SharedSector& shared_sector() {
  static SharedSector sector;
  return sector;
}

// Room for one full sector at a size-aligned address wherever the allocator puts the block.
bool grow_shared_sector(uint32_t size) {
  SharedSector& shared = shared_sector();
  if (size <= shared.size) return true;
  std::unique_ptr<uint8_t[]> allocation(new (std::nothrow) uint8_t[size_t(size) * 2 + 1]);
  if (!allocation) return false;
  uintptr_t address = reinterpret_cast<uintptr_t>(allocation.get());
  uintptr_t rounded = (address + size - 1) & ~uintptr_t(size - 1);
  shared.aligned = allocation.get() + (rounded - address);
  std::memset(shared.aligned, 0, size);
  shared.allocation = std::move(allocation);
  shared.size = size;
  return true;
}

}  // namespace

uint8_t* sector_buffer() { return shared_sector().aligned; }

uint32_t sector_buffer_size() { return shared_sector().size; }

bool set_sector_size(simpledisk& device, uint32_t size) {
  if (!std::has_single_bit(size)) return false;
  if (!grow_shared_sector(size)) return false;
  device.sector_size = size;
  return true;
}
