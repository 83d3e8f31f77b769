// Reading one FAT copy into the load's model. Copies are read in pieces of 126 sectors (FAT12/16;
// 126 sectors hold a whole number of 12-bit entry pairs) or 127 sectors (FAT32), only as far as
// the cluster count needs. Entries are widened to the FAT32 range and handed to AddFATEntry.
#include "fsproc/fat/fat_processor.h"

#include <algorithm>

#include "core/byte_order.h"
#include "fsproc/fat/fat_raw_table.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

const char kDifferentFATCopies[] = "\001Internal error: different FAT copies";

using fat::kSectorBytes;
constexpr uint32_t kFAT16PieceSectors = 126;
constexpr uint32_t kFAT32PieceSectors = 127;
constexpr uint32_t kFAT12PieceEntries = kFAT16PieceSectors * kSectorBytes * 2 / 3;
constexpr uint32_t kFAT16PieceEntries = kFAT16PieceSectors * kSectorBytes / 2;

constexpr uint32_t kBadValue = 0x0FFFFFF7;
constexpr uint32_t kEndOfChainValue = 0x0FFFFFF8;
constexpr uint32_t kFAT32ValueMask = 0x0FFFFFFF;
// Links as the raw table keeps them.
constexpr uint32_t kEndOfChain = 0xFFFFFFFF;  // -1
constexpr uint32_t kBadLink = 0xFFFFFFFE;     // -2
constexpr uint32_t kNoLink = 0xFFFFFFFD;      // -3

uint16_t Le16(const uint8_t* bytes) { return Processor::LoadLe<uint16_t>(bytes); }
uint32_t Le32(const uint8_t* bytes) { return Processor::LoadLe<uint32_t>(bytes); }

// Calls decode(piece, first sector of the piece relative to the copy, sectors in the piece) for
// the first `sectors` sectors of FAT copy `copy`.
template <class Decode>
void ReadFATPieces(FATProcessor& processor, uint32_t copy, uint32_t sectors, uint32_t pieceSectors,
                   Decode decode) {
  AlignedSectors buffer(processor.sectorSize, size_t{pieceSectors} * kSectorBytes);
  const uint32_t first = processor.reservedSectors + copy * processor.sectorsPerFAT;
  for (uint32_t done = 0; done < sectors; done += pieceSectors) {
    const uint32_t count = std::min(pieceSectors, sectors - done);
    processor.ReadSectors(first + done, count, buffer.data());
    decode(buffer.data(), done, count);
  }
}

bool ReservedEntriesRegular16(const uint8_t* fat) {
  return Le16(fat) >= 0xFFF0 && Le16(fat + 2) == 0xFFFF;
}
bool ReservedEntriesRegular12(const uint8_t* fat) {
  return fat[0] >= 0xF0 && fat[1] == 0xFF && fat[2] == 0xFF;
}
bool ReservedEntriesRegular32(const uint8_t* fat) {
  return (Le32(fat) & 0x0FFFFFF0) == 0x0FFFFFF0 && (Le32(fat + 4) & 0x0FFFFFFF) == 0x0FFFFFFF;
}

// A FAT12/16 entry widened to the FAT32 range: the bad and end-of-chain values move up with it.
uint32_t WidenedEntry(const uint8_t* piece, uint32_t at, uint32_t cluster, bool fat12) {
  if (fat12) {
    const uint16_t pair = Le16(piece + at * 3 / 2);
    const uint32_t value = cluster % 2 == 0 ? pair & 0xFFFu : pair >> 4u;
    return value >= 0xFF7 ? value | 0x0FFFF000 : value;
  }
  const uint32_t value = Le16(piece + at * 2);
  return value >= 0xFFF7 ? value | 0x0FFF0000 : value;
}

}  // namespace

FATProcessor::DifferentFATCopies::DifferentFATCopies() : Error(kDifferentFATCopies) {}

void FATProcessor::AddFATEntry(uint32_t cluster, uint32_t value) {
  uint32_t link = kNoLink;
  if (value > 1 && value < uint64_t{blockCount} + 2) {
    link = value - 2;
  } else if (value == kBadValue) {
    link = kBadLink;
  } else if (value >= kEndOfChainValue) {
    link = kEndOfChain;
  }
  const uint32_t index = cluster - 2;
  if (!rankIndex) {
    usedClusters.Set(index);
    if (link != kNoLink) rawFAT->Set(fatEntryIndex, link);
    ++fatEntryIndex;
    return;
  }
  const bool same = usedClusters.Test(index) &&
                    rankIndex->CountSetBits(0, index) == fatEntryIndex &&
                    rawFAT->Get(fatEntryIndex) == link;
  if (!same) throw DifferentFATCopies();
  ++fatEntryIndex;
}

// A later copy that ends before the used clusters of the first one does differ too.
void FATProcessor::CheckAllEntriesCompared() const {
  if (rankIndex && fatEntryIndex != rankIndex->CountSetBits(0, blockCount)) {
    throw DifferentFATCopies();
  }
}

void FAT16Processor::ReadFAT(uint32_t copy) {
  fatEntryIndex = 0;
  const bool fat12 = IsFAT12();
  const uint32_t pieceEntries = fat12 ? kFAT12PieceEntries : kFAT16PieceEntries;
  const uint32_t endEntry = blockCount + 2;
  auto decode = [&](const uint8_t* piece, uint32_t firstSector, uint32_t sectors) {
    if (firstSector == 0) {
      const bool regular =
          fat12 ? ReservedEntriesRegular12(piece) : ReservedEntriesRegular16(piece);
      if (!regular) flags |= kFATIrregular;
    }
    const uint32_t bytes = sectors * kSectorBytes;
    const uint32_t firstEntry = firstSector / kFAT16PieceSectors * pieceEntries;
    const uint32_t end = std::min(firstEntry + (fat12 ? bytes * 2 / 3 : bytes / 2), endEntry);
    for (uint32_t n = std::max(firstEntry, 2u); n < end; ++n) {
      const uint32_t value = WidenedEntry(piece, n - firstEntry, n, fat12);
      if (value != 0) AddFATEntry(n, value);
    }
  };
  ReadFATPieces(*this, copy, GetFATSectors(blockCount), kFAT16PieceSectors, decode);
  CheckAllEntriesCompared();
}

void FAT32Processor::ReadFAT(uint32_t copy) {
  fatEntryIndex = 0;
  constexpr uint32_t kPieceEntries = kFAT32PieceSectors * kSectorBytes / 4;
  const uint32_t endEntry = blockCount + 2;
  auto decode = [&](const uint8_t* piece, uint32_t firstSector, uint32_t sectors) {
    if (firstSector == 0 && !ReservedEntriesRegular32(piece)) flags |= kFATIrregular;
    const uint32_t firstEntry = firstSector / kFAT32PieceSectors * kPieceEntries;
    const uint32_t end = std::min(firstEntry + sectors * kSectorBytes / 4, endEntry);
    for (uint32_t n = std::max(firstEntry, 2u); n < end; ++n) {
      const uint32_t value = Le32(piece + (n - firstEntry) * 4) & kFAT32ValueMask;
      if (value != 0) AddFATEntry(n, value);
    }
  };
  ReadFATPieces(*this, copy, GetFATSectors(blockCount), kFAT32PieceSectors, decode);
  CheckAllEntriesCompared();
}

}  // namespace resizer
