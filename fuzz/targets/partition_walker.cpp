// The partition walker over any bytes. The first byte picks the disk's sector size (bits 0 and 1)
// and the flags of a second walk over the loaded tree (bits 2 to 4: collapse empty extended
// records, write back, look only); the rest is the disk.
#include "disk/partition_walker.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  auto disk = fuzz::MemoryDisk({data + 1, size - 1}, fuzz::SectorSizeOf(selector));
  if (!disk) return 0;
  partition_walker first(disk.get(), kWalkCollect);
  walk_all(first);
  uint32_t flags = 0;
  if (selector & 4) flags |= kWalkCollapse;
  if (selector & 8) flags |= kWalkWriteBack;
  if (selector & 16) flags |= kWalkVisitOnly;
  partition_walker second(disk.get(), flags);
  walk_all(second);
  disk.reset();
  fuzz::ResetGlobals();
  return 0;
}
