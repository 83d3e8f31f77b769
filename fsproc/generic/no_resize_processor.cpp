#include "fsproc/generic/no_resize_processor.h"

#include <algorithm>
#include <bit>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/write_behind.h"

namespace resizer {

namespace {

constexpr uint32_t kBatchBytes = 4 * 1024 * 1024;
constexpr uint32_t kMinimumBatch = 4;

// Index of the last set bit + 1, 0 when none is set.
uint32_t UsedEnd(const Bitmap& used) {
  for (uint32_t w = used.WordCount(); w > 0; --w) {
    const uint32_t word = used.Words()[w - 1];
    if (word != 0) return (w - 1) * 32 + 32 - static_cast<uint32_t>(std::countl_zero(word));
  }
  return 0;
}

}  // namespace

void NoResizeFSProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* source) {
  if (!source) throw Error(kFormatImpossible);
  PartitionParameters record{};
  source->GetParameters(record);
  const bool fits =
      source->GetType() == GetType() && record.sectorSize == sectorSize &&
      (format.blockSectorsWanted == 0 || format.blockSectorsWanted == record.blockSectors) &&
      fsSectors >= record.fsSectors;
  if (!fits) throw Error(kResizeImpossible);
  SetParameters(record);
}

void NoResizeFSProcessor::Resize(FSProcessor& source) {
  PartitionParameters record{};
  source.GetParameters(record);
  SetParameters(record);
  if (source.disk == disk && source.startSector == startSector) return;

  Bitmap used;
  source.GetBitmap(used);
  const uint32_t end = UsedEnd(used);
  sectorsToCopy = Bitmap::CountSetBits(used.Words(), 0, end) * blockSectors;
  progress(0, sectorsToCopy);

  const uint32_t blockBytes = sectorSize * blockSectors;
  const uint32_t capacity = BlockWriter::BufferUnits(
      *this, source.disk, std::max(kBatchBytes / (blockBytes + 4), kMinimumBatch));
  AlignedSectors buffer(sectorSize, size_t{capacity} * (blockBytes + 4));
  uint8_t* data = buffer.data();
  auto* list = reinterpret_cast<uint32_t*>(data + size_t{capacity} * blockBytes);
  const uint64_t usedEndSector = uint64_t{source.startSector} + uint64_t{end} * blockSectors;
  if (source.disk == disk && source.startSector < startSector && startSector < usedEndSector) {
    CopyBackwards(source, used, end, data, list, capacity);
  } else {
    CopyForwards(source, used, end, data, list, capacity);
  }
  CheckCopiedCount();
}

// The target starts inside the source's used blocks: batches go from the end down, so no block
// is read after a block below it has been written over it.
void NoResizeFSProcessor::CopyBackwards(FSProcessor& source, const Bitmap& used, uint32_t end,
                                        uint8_t* data, uint32_t* list, uint32_t capacity) {
  uint32_t filled = 0;
  auto copyBatch = [&] {
    uint32_t* batch = list + capacity - filled;
    source.ReadListedBlocks(batch, filled, data);
    WriteListedBlocks(batch, filled, data);
    filled = 0;
  };
  for (uint32_t block = end; block-- > 0;) {
    if (!used.Test(block)) continue;
    list[capacity - 1 - filled] = block;
    if (++filled == capacity) copyBatch();
  }
  if (filled > 0) copyBatch();
}

void NoResizeFSProcessor::CopyForwards(FSProcessor& source, const Bitmap& used, uint32_t end,
                                       uint8_t* data, uint32_t* list, uint32_t capacity) {
  BlockWriter writer;
  writer.SetUp(list, capacity, data, *this, source.disk);
  uint32_t filled = 0;
  auto submit = [&] {
    source.ReadListedBlocks(writer.PartList(), filled, writer.PartData());
    writer.Submit(filled);
    filled = 0;
  };
  for (uint32_t block = Bitmap::FindNthSetBit(used, 0, 0, end); block != Bitmap::kNotFound;
       block = Bitmap::FindNthSetBit(used, block + 1, 0, end)) {
    writer.PartList()[filled] = block;
    if (++filled == writer.PartCapacity()) submit();
  }
  if (filled > 0) submit();
  writer.Flush();
}

void NoResizeFSProcessor::Format() { throw Error(kFormatImpossible); }

void NoResizeFSProcessor::GetParameters(PartitionParameters& parameters) {
  FSProcessor::GetParameters(parameters);
  parameters.unixCounts = unixCounts;
}

void NoResizeFSProcessor::SetParameters(const PartitionParameters& parameters) {
  FSProcessor::SetParameters(parameters);
  unixCounts = parameters.unixCounts;
}

void NoResizeFSProcessor::GetBitmap(Bitmap& used) {
  if (!mapLoaded) BuildBlockMap();
  std::swap(blockMap, used);
  mapLoaded = 0;
}

void NoResizeFSProcessor::TakeStoredStatistics(const PartitionParameters& stored) {
  freeBlocks = stored.freeBlocks;
  fileCount = stored.fileCount;
  directoryCount = stored.directoryCount;
  fileBytes = stored.fileBytes;
  unixCounts = stored.unixCounts;
}

void NoResizeFSProcessor::LoadBlockMap() {
  BuildBlockMap();
  fileCount = 0;
  directoryCount = 0;
  fileBytes = 0;
  unixCounts.fill(0);
  mapLoaded = 1;
}

}  // namespace resizer
