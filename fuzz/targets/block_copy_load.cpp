// The JFS, XFS, HPFS and Linux swap processors' load over any bytes. The first byte picks the
// disk's sector size (bits 0 and 1), the processor (bits 2 and 3) and the load mode (bit 4); the
// rest is the disk. A loaded volume gives its bitmap.
#include <memory>

#include "fsproc/hpfs/hpfs_processor.h"
#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/swap/linux_swap_processor.h"
#include "fsproc/xfs/xfs_processor.h"
#include "fuzz/fuzz_support.h"

namespace {

std::unique_ptr<resizer::FSProcessor> NewProcessor(uint8_t kind) {
  switch (kind) {
    case 0:
      return std::make_unique<resizer::JFSProcessor>();
    case 1:
      return std::make_unique<resizer::XFSProcessor>();
    case 2:
      return std::make_unique<resizer::HPFSProcessor>();
    default:
      return std::make_unique<resizer::LinuxSwapProcessor>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::LoadVolume({data, size}, NewProcessor((data[0] >> 2) & 3));
  return 0;
}
