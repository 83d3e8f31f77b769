#include "imaging/backup/chunk_map_checks.h"

#include <algorithm>
#include <cstring>

#include "core/md5.h"
#include "fsproc/generic/error.h"
#include "imaging/backup/backup_image_opener.h"

namespace resizer {

namespace {

constexpr size_t kDigestBytes = Processor::MD5::kDigestSize;

}  // namespace

void CheckMapFitsItem(const PartitionMapHeader& header, size_t chunkCount,
                      const PartitionItem& item) {
  const PartitionParameters& block = item.parameters;
  if (header.sectorSize != block.sectorSize) throw Error(kImageCorrupted);
  const uint64_t span = uint64_t(header.sectorsPerCluster) * header.clustersPerChunk;
  if (span == 0 || header.gridOffset >= span) throw Error(kImageCorrupted);
  const uint64_t sectors = item.placement.sectorCopy
                               ? std::max<uint64_t>(block.regionSectors, block.fsSectors)
                               : block.fsSectors;
  const uint64_t chunksNeeded = (header.gridOffset + sectors + span - 1) / span;
  if (chunkCount > chunksNeeded) throw Error(kImageCorrupted);
}

std::vector<uint8_t> ReadChunkDigests(BackupImageOpener& opener, const PartitionItem& item,
                                      const std::vector<PartitionChunkEntry>& chunks) {
  if (item.digestLength == 0) return {};
  const auto present = uint64_t(std::count_if(
      chunks.begin(), chunks.end(), [](const PartitionChunkEntry& c) { return c.storedSize; }));
  if (item.digestLength != present * kDigestBytes) throw Error(kImageCorrupted);
  return opener.ReadArea(item.digestOffset, item.digestLength);
}

bool ChunkDigestMatches(const uint8_t* bitmap, size_t bitmapBytes, const uint8_t* data,
                        size_t dataBytes, const uint8_t* expected) {
  uint8_t digest[kDigestBytes];
  Processor::MD5 md5;
  md5.Update(bitmap, bitmapBytes);
  md5.Update(data, dataBytes);
  md5.Final(digest);
  return std::memcmp(digest, expected, kDigestBytes) == 0;
}

}  // namespace resizer
