#include "disk/region_record.h"

// Stand-in until the records of regions without a node are built: none can be had.
fs_record* get_or_create_region_record(stddisk*, uint32_t, uint32_t, const std::atomic<uint8_t>*,
                                       int) {
  return nullptr;
}
