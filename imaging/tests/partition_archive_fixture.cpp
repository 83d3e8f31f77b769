#include "imaging/tests/partition_archive_fixture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/md5.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/stream_wrapper.h"

namespace vtest {

using resizer::PartitionChunkEntry;

resizer::PartitionParameters RawPartitionBlock(uint32_t sectorSize, uint32_t fsSectors) {
  resizer::PartitionParameters block{};
  resizer::InitPartitionParameters(block);
  block.sectorSize = sectorSize;
  block.regionSectors = fsSectors;
  block.fsSectors = fsSectors;
  block.blockSectors = 1;
  block.blockCount = fsSectors;
  block.fsType = resizer::kFsNone;
  block.loaded = 1;
  return block;
}

namespace {

// The bitmap and the uncoded payload of one chunk.
struct ChunkContent {
  std::vector<uint8_t> bitmap;
  std::vector<uint8_t> payload;
};

ChunkContent GatherChunk(const PartitionLayout& layout, const std::vector<uint8_t>& source,
                         const std::vector<bool>& stored, uint32_t chunk) {
  ChunkContent content;
  content.bitmap.assign((layout.clustersPerChunk + 7) / 8, 0);
  const size_t clusterBytes = size_t(layout.sectorsPerCluster) * layout.sectorSize;
  for (uint32_t i = 0; i < layout.clustersPerChunk; ++i) {
    const uint64_t cluster = uint64_t(chunk) * layout.clustersPerChunk + i;
    if (cluster >= stored.size() || !stored[cluster]) continue;
    content.bitmap[i / 8] |= uint8_t(1u << (i % 8));
    const size_t at = content.payload.size();
    content.payload.resize(at + clusterBytes, 0);
    for (uint32_t s = 0; s < layout.sectorsPerCluster; ++s) {
      const int64_t sector = int64_t(cluster * layout.sectorsPerCluster + s) - layout.gridOffset;
      const int64_t from = sector * layout.sectorSize;
      if (sector < 0 || from + layout.sectorSize > int64_t(source.size())) continue;
      std::memcpy(&content.payload[at + size_t(s) * layout.sectorSize], &source[size_t(from)],
                  layout.sectorSize);
    }
  }
  return content;
}

}  // namespace

void PartitionArchiveBuilder::AddPartition(const resizer::PartitionParameters& block,
                                           const resizer::PartitionPlacement& placement,
                                           const PartitionLayout& layout,
                                           const std::vector<uint8_t>& source,
                                           const std::vector<bool>& stored,
                                           const std::vector<uint32_t>& chunkOrder) {
  AddBackupSet();
  const uint32_t chunkCount =
      uint32_t((stored.size() + layout.clustersPerChunk - 1) / layout.clustersPerChunk);
  std::vector<ChunkContent> chunks;
  std::vector<uint32_t> present;
  uint32_t storedClusters = 0;
  for (uint32_t c = 0; c < chunkCount; ++c) {
    chunks.push_back(GatherChunk(layout, source, stored, c));
    if (!chunks.back().payload.empty()) present.push_back(c);
  }
  for (bool bit : stored) storedClusters += bit ? 1 : 0;
  std::vector<uint32_t> order = chunkOrder.empty() ? present : chunkOrder;
  if (!std::is_permutation(order.begin(), order.end(), present.begin(), present.end()))
    throw std::invalid_argument("chunk order is not a permutation of the present chunks");

  auto coder = resizer::CreateCompressor(layout.method);
  std::vector<PartitionChunkEntry> entries(chunkCount, PartitionChunkEntry{0, 0});
  for (uint32_t c : order) {
    const ChunkContent& content = chunks[c];
    std::vector<uint8_t> coded(coder->Bound(content.payload.size()));
    coded.resize(
        coder->Process(content.payload.data(), content.payload.size(), coded.data(), coded.size()));
    entries[c] = {stream().Position(), uint32_t(content.bitmap.size() + coded.size())};
    stream().Write(content.bitmap.data(), content.bitmap.size());
    stream().Write(coded.data(), coded.size());
    stream().Pad();
  }

  const resizer::PartitionMapHeader header{layout.sectorSize,       layout.sectorsPerCluster,
                                           layout.clustersPerChunk, layout.gridOffset,
                                           storedClusters,          layout.method == 0};
  const uint64_t mapOffset = stream().Position();
  const std::vector<uint8_t> map = resizer::EncodePartitionChunkMap(header, entries, *coder);
  stream().Write(map.data(), map.size());

  uint64_t digestOffset = 0;
  uint32_t digestLength = 0;
  if (layout.digests && !present.empty()) {
    std::vector<uint8_t> digests;
    for (uint32_t c : present) {
      Processor::MD5 md5;
      md5.Update(chunks[c].bitmap.data(), chunks[c].bitmap.size());
      md5.Update(chunks[c].payload.data(), chunks[c].payload.size());
      uint8_t digest[Processor::MD5::kDigestSize];
      md5.Final(digest);
      digests.insert(digests.end(), digest, digest + sizeof digest);
    }
    digestOffset = stream().Position();
    digestLength = uint32_t(digests.size());
    stream().Write(digests.data(), digests.size());
  }
  ImageList::AddPartition(block, placement, mapOffset, uint32_t(map.size()), digestOffset,
                          digestLength);
}

}  // namespace vtest
