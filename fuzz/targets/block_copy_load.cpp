// The JFS, XFS, HPFS and Linux swap processors' load over any bytes. The first byte picks the
// disk's sector size (bits 0 and 1), the processor (bits 2 and 3) and the load mode (bit 4); the
// rest is the disk. A loaded volume gives its bitmap.
#include <memory>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/error.h"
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
  const uint8_t selector = data[0];
  auto disk = fuzz::MemoryDisk({data + 1, size - 1}, fuzz::SectorSizeOf(selector));
  auto volume = NewProcessor((selector >> 2) & 3);
  try {
    volume->SetPlacement(disk.get(), 0, 0, disk->last_sector + 1, nullptr, nullptr, nullptr);
    volume->ReadSuperblock();
    volume->ReadControlStructures((selector >> 4) & 1, nullptr);
    resizer::Bitmap used;
    volume->GetBitmap(used);
  } catch (const resizer::Error&) {
    // A refused volume is what most inputs are.
  }
  volume.reset();
  fuzz::ResetGlobals();
  return 0;
}
