// The target's FAT after a copy: chains rebuilt from the block map, the FAT copies written, and
// the sectors that a dual-boot setup keeps track of carried over to their new places.

#include <algorithm>
#include <array>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

const char kInvalidFat16Value[] = "\001Internal error: invalid internal FAT16 cluster value";
const char kInvalidFat32Value[] = "\001Internal error: invalid internal FAT32 cluster value";

using fat::kSectorBytes;
constexpr uint32_t kParameterBlockOffset = 11;
constexpr uint32_t kFat16ParameterBlockBytes = 51;
constexpr uint32_t kFat32ParameterBlockBytes = 79;

// The values one FAT type stores, and how it packs them.
struct FATEncoding {
  uint32_t bits;
  uint32_t pieceSectors;  // a piece holds whole entries: 126 sectors are 43,008 FAT12 entries
  uint32_t mediaEntry;
  uint32_t reservedEntry;
  uint32_t endOfChain;
  uint32_t badCluster;
  const char* invalidValue;
};

constexpr FATEncoding kFat12{12, 126, 0xFF8, 0xFFF, 0xFFF, 0xFF7, kInvalidFat16Value};
constexpr FATEncoding kFat16{16, 126, 0xFFF8, 0xFFFF, 0xFFFF, 0xFFF7, kInvalidFat16Value};
constexpr FATEncoding kFat32{32,         127,        0xFFFFFFF8,        0xFFFFFFFF,
                             0x0FFFFFFF, 0x0FFFFFF7, kInvalidFat32Value};

// Stores entry `index` of a piece whose first entry is even, so FAT12 pairs never straddle it.
void StoreEntry(uint8_t* piece, uint32_t bits, uint32_t index, uint32_t value) {
  if (bits == 32) return Processor::StoreLe<uint32_t>(piece + size_t{index} * 4, value);
  if (bits == 16) return Processor::StoreLe<uint16_t>(piece + size_t{index} * 2, uint16_t(value));
  uint8_t* at = piece + size_t{index} * 3 / 2;
  if (index % 2 == 0) {
    at[0] = uint8_t(value);
    at[1] = uint8_t((at[1] & 0xF0) | ((value >> 8) & 0x0F));
  } else {
    at[0] = uint8_t((at[0] & 0x0F) | ((value << 4) & 0xF0));
    at[1] = uint8_t(value >> 4);
  }
}

bool HoldsBootSector(const uint8_t* sector) {
  return (sector[0] == 0xE9 || sector[0] == 0xEB) && sector[510] == 0x55 && sector[511] == 0xAA;
}

}  // namespace

void FATProcessor::BuildTargetFAT(FATSourceProcessor& source) {
  const uint32_t used = rankIndex->CountSetBits(0, blockCount);
  internalFAT.Resize(used, used + 2);
  if (GetType() == kFsFat32) {
    for (uint32_t k = 0; k < rootMap.Count(); ++k) {
      const bool last = k + 1 == rootMap.Count();
      internalFAT.Set(RankOf(rootMap.Get(k)), last ? 2 : RankOf(rootMap.Get(k + 1)) + 3);
    }
  }
  for (uint32_t index = 0; index < blockMap.Count(); ++index) {
    const uint32_t value = blockMap.Get(index);
    if (value < 3) continue;  // unassigned, or the fixed root
    uint32_t link = 2;
    const uint32_t next = source.GetNextBlock(source.GetBlockCluster(index));
    if (next != kZeroBlock) {
      // A successor that got no cluster is the part of a compacted directory or of a file's
      // last cluster that the copy leaves out: the chain ends here.
      const uint32_t nextValue = blockMap.Get(source.GetFirstBlockIndex(next));
      if (nextValue >= 3) link = RankOf(nextValue - 3) + 3;
    }
    internalFAT.Set(RankOf(value - 3), link);
  }
}

void FATProcessor::WriteFAT(uint32_t copy) {
  const FATEncoding& encoding = GetType() == kFsFat32 ? kFat32 : IsFAT12() ? kFat12 : kFat16;
  const uint32_t entriesPerPiece = encoding.pieceSectors * kSectorBytes * 8 / encoding.bits;
  AlignedSectors piece(sectorSize, size_t{encoding.pieceSectors} * kSectorBytes);
  const uint32_t firstSector = reservedSectors + copy * sectorsPerFAT;
  uint32_t rank = 0;  // of the next used cluster, carried from piece to piece
  for (uint32_t done = 0; done < sectorsPerFAT; done += encoding.pieceSectors) {
    const uint32_t sectors = std::min(encoding.pieceSectors, sectorsPerFAT - done);
    std::memset(piece.data(), 0, size_t{sectors} * kSectorBytes);
    const uint64_t firstEntry = uint64_t{done / encoding.pieceSectors} * entriesPerPiece;
    if (firstEntry == 0) {
      StoreEntry(piece.data(), encoding.bits, 0, encoding.mediaEntry);
      StoreEntry(piece.data(), encoding.bits, 1, encoding.reservedEntry);
    }
    // Clusters whose entries lie in this piece (entry n holds cluster index n - 2).
    const uint64_t begin = std::max<uint64_t>(firstEntry, 2) - 2;
    const uint64_t end = std::min<uint64_t>(firstEntry + entriesPerPiece - 2, blockCount);
    for (uint32_t cluster = Bitmap::FindNthSetBit(usedClusters, uint32_t(begin), 0, uint32_t(end));
         cluster != Bitmap::kNotFound;
         cluster = Bitmap::FindNthSetBit(usedClusters, cluster + 1, 0, uint32_t(end))) {
      const uint32_t value = internalFAT.Get(rank++);
      uint32_t stored = encoding.badCluster;
      if (value == 2) {
        stored = encoding.endOfChain;
      } else if (value >= 3) {
        if (value - 3 >= internalFAT.Count()) throw Error(encoding.invalidValue);
        stored = ClusterOfRank(value - 3) + 2;
      }
      StoreEntry(piece.data(), encoding.bits, uint32_t(cluster + 2 - firstEntry), stored);
    }
    WriteSectors(firstSector + done, sectors, piece.data());
    if (encoding.bits == 32) progress(sectorsWritten, sectorsToCopy);
  }
  if (encoding.bits != 32) progress(sectorsWritten, sectorsToCopy);
}

uint32_t FATProcessor::MapSector(uint32_t sector, FATSourceProcessor& source) {
  if (sector == 0) return 0;
  if (sector == source.startSector) return startSector;
  FATProcessor& volume = source.GetFATProcessor();
  const uint32_t dataFirst = volume.startSector + volume.dataStart;
  if (sector < dataFirst || (sector - dataFirst) % volume.blockSectors != 0) return 0;
  const uint32_t cluster = (sector - dataFirst) / volume.blockSectors;
  if (cluster >= volume.blockCount || !volume.usedClusters.Test(cluster)) return 0;
  const uint32_t block = volume.RankOf(cluster) * volume.blocksPerCluster;
  // Inside a run the cluster shares its target cluster with the run's first: no boot sector
  // (a file's first sector) lies there.
  if (volume.clustersPerBlock > 1 && !volume.runStarts.Test(block)) return 0;
  const uint32_t value = blockMap.Get(source.GetFirstBlockIndex(block));
  return value >= 3 ? ClusterSector(value - 3) : 0;
}

bool FATProcessor::UpdateBootSectorCopy(uint32_t sector, FATSourceProcessor& source) {
  const uint32_t dataFirst = startSector + dataStart;
  if (sector < dataFirst || sector - startSector >= fsSectors) return false;
  AlignedSectors copy(sectorSize, kSectorBytes);
  ReadSectors(sector - startSector, 1, copy.data());
  if (!HoldsBootSector(copy.data())) return false;
  if (source.GetType() != GetType()) {
    const uint32_t kind = source.GetFATProcessor().DetectBootCode(copy.data());
    if (kind == 0) return true;  // a boot program this program does not know stays as it is
    ReplaceBootProgram(copy.data(), kind);
  }
  const uint32_t parameterBytes =
      GetType() == kFsFat32 ? kFat32ParameterBlockBytes : kFat16ParameterBlockBytes;
  std::memcpy(copy.data() + kParameterBlockOffset, bootArea.data() + kParameterBlockOffset,
              parameterBytes);
  Processor::StoreLe<uint32_t>(copy.data() + fat::kHiddenSectorsOffset, startSector);
  WriteSectors(sector - startSector, 1, copy.data());
  return true;
}

// The target's template of the same kind; kinds 5 and 6 keep the name of the file they load.
void FATProcessor::ReplaceBootProgram(uint8_t* sector, uint32_t kind) const {
  const uint32_t nameOffset = fat::LoaderNameOffset(kind);
  std::array<uint8_t, fat::kLoaderNameBytes> name{};
  std::memcpy(name.data(), sector + nameOffset, name.size());
  WriteBootCode(sector, kind);
  if (kind == 5 || kind == 6) std::memcpy(sector + nameOffset, name.data(), name.size());
}

}  // namespace resizer
