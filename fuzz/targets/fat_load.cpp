// The FAT processors' load over any bytes. The first byte picks the disk's sector size (bits 0 and
// 1), the FAT32 or the FAT12/16 processor (bit 2) and the quick or the full load (bit 3); the rest
// is the disk. A loaded volume gives its bitmap and hands out every block of a copy.
#include <vector>

#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/error.h"
#include "fuzz/fuzz_support.h"

namespace {

std::unique_ptr<resizer::FATProcessor> NewProcessor(bool fat32) {
  if (fat32) return std::make_unique<resizer::FAT32Processor>();
  return std::make_unique<resizer::FAT16Processor>();
}

void DrainPhase(resizer::FATProcessor& volume, bool early) {
  std::vector<uint32_t> list(64);
  for (;;) {
    uint32_t root = 0;
    if (volume.GetBlocks(early, list.data(), uint32_t(list.size()), root) == 0) return;
  }
}

void Load(resizer::FATProcessor& volume, uint32_t mode) {
  volume.ReadSuperblock();
  volume.ReadControlStructures(mode, nullptr);
  resizer::Bitmap used;
  volume.GetBitmap(used);
  volume.InvertFAT();
  volume.StartCoping(nullptr);
  DrainPhase(volume, true);
  DrainPhase(volume, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  auto disk = fuzz::MemoryDisk({data + 1, size - 1}, fuzz::SectorSizeOf(selector));
  auto volume = NewProcessor(selector & 4);
  try {
    volume->SetPlacement(disk.get(), 0, 0, disk->last_sector + 1, nullptr, nullptr, nullptr);
    Load(*volume, (selector >> 3) & 1);
  } catch (const resizer::Error&) {
    // A refused volume is what most inputs are.
  }
  volume.reset();
  fuzz::ResetGlobals();
  return 0;
}
