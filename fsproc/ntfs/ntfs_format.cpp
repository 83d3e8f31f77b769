// Format: the boot region, the MFT with its sixteen system records and mirror, $UpCase,
// $AttrDef, $LogFile, the volume bitmap and the root index block of a new volume.

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/upper_case.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kRootOverflowed[] = "\001Internal error: root directory overflowed";

constexpr uint32_t kRootBlockBytes = 4096;
constexpr uint32_t kPieceBytes = 4u << 20;

struct AttributeDefinition {
  const char* name;
  uint32_t type;
  uint32_t flags;
  uint64_t minimum;
  uint64_t maximum;
};

constexpr AttributeDefinition kAttrDef[] = {
    {"$STANDARD_INFORMATION", 0x10, 0x40, 48, 48},
    {"$ATTRIBUTE_LIST", 0x20, 0x80, 0, ~uint64_t{0}},
    {"$FILE_NAME", 0x30, 0x42, 68, 578},
    {"$VOLUME_VERSION", 0x40, 0x40, 8, 8},
    {"$SECURITY_DESCRIPTOR", 0x50, 0x80, 0, ~uint64_t{0}},
    {"$VOLUME_NAME", 0x60, 0x40, 2, 256},
    {"$VOLUME_INFORMATION", 0x70, 0x40, 12, 12},
    {"$DATA", 0x80, 0, 0, ~uint64_t{0}},
    {"$INDEX_ROOT", 0x90, 0x40, 0, ~uint64_t{0}},
    {"$INDEX_ALLOCATION", 0xA0, 0x80, 0, ~uint64_t{0}},
    {"$BITMAP", 0xB0, 0x80, 0, ~uint64_t{0}},
    {"$SYMBOLIC_LINK", 0xC0, 0x80, 0, ~uint64_t{0}},
    {"$EA_INFORMATION", 0xD0, 0x40, 8, 8},
    {"$EA", 0xE0, 0, 0, 65536},
};
constexpr uint32_t kAttrDefEntryBytes = 160;

// The root index lists the system files in this order.
constexpr uint32_t kRootEntryOrder[] = {4, 8, 6, 7, 2, 0, 1, 9, 10, 3, 5};

uint32_t EmptyTail(uint32_t sectors, uint32_t spc) { return (spc - sectors % spc) % spc; }

void ApplyUpdateSequence(uint8_t* block, uint32_t offset, uint32_t sectors, uint16_t number) {
  Put16(block, offset, number);
  for (uint32_t i = 0; i < sectors; ++i) {
    const uint32_t end = (i + 1) * kSector - 2;
    Put16(block, offset + 2 * (i + 1), U16(block, end));
    Put16(block, end, number);
  }
}

}  // namespace

void NTFSProcessor::Format() {
  const uint32_t spc = blockSectors;
  const uint32_t mftSectors = recordCount * recordSize;
  sectorsToCopy = (blockCount - freeBlocks) * spc - EmptyTail(mftSectors, spc) -
                  EmptyTail(mirrorCount * recordSize, spc) - EmptyTail(8, spc) + 1;
  sectorsWritten = 0;
  mftRunlist.Clear();
  mftRunlist.Add(0, mftStart, MftClusters());
  WriteBootRegion();
  WriteSystemRecords();
  progress(sectorsWritten, sectorsToCopy);
  WriteUpcaseAndAttrDef();
  WriteLogAndBitmap();
  WriteRootIndex();
  progress(sectorsWritten, sectorsToCopy);
  CheckCopiedCount();
}

void NTFSProcessor::WriteBootRegion() {
  const uint32_t sectors = bootClusters * blockSectors;
  AlignedSectors region(kSector, size_t{sectors} * kSector, AlignedSectors::Fill::kZeros);
  uint8_t* b = region.data();
  std::memcpy(b, kNTFSBootTemplate, std::min<size_t>(kNTFSBootTemplateBytes, region.size()));
  b[kBootSectorsPerCluster] = static_cast<uint8_t>(blockSectors);
  Put32(b, kBootGeometry, GetGeometryWord());
  Put32(b, kBootHiddenSectors, hiddenSectors);
  Put64(b, kBootTotalSectors, uint64_t{blockCount} * blockSectors);
  Put64(b, kBootMftLcn, mftStart);
  Put64(b, kBootMirrorLcn, mirrorStart);
  Put32(b, kBootClustersPerRecord,
        static_cast<uint8_t>(EncodeClustersPerRecord(recordSize, blockSectors)));
  Put32(b, kBootClustersPerIndexBlock,
        static_cast<uint8_t>(EncodeClustersPerRecord(8, blockSectors)));
  std::memcpy(b + kBootSerialNumber, volumeId.data(), 8);
  WriteSectors(0, sectors, b);
  WriteSectors(fsSectors - 1, 1, b);
}

void NTFSProcessor::WriteSystemRecords() {
  const uint32_t spc = blockSectors;
  {
    AlignedSectors bitmap(kSector, size_t{spc} * kSector, AlignedSectors::Fill::kZeros);
    Put32(bitmap.data(), 0, 0x0000FFFF);
    WriteSectors((mftStart - 1) * spc, spc, bitmap.data());
  }
  const uint32_t recordBytes = recordSize * kSector;
  AlignedSectors records(kSector, size_t{recordCount} * recordBytes, AlignedSectors::Fill::kZeros);
  FileRecord record(*this);
  for (uint32_t n = 0; n < recordCount; ++n) {
    record.Init(n);
    WriteSystemRecord(record);
    record.Save(records.data() + size_t{n} * recordBytes);
  }
  WriteSectors(mftStart * spc, recordCount * recordSize, records.data());
  WriteSectors(mirrorStart * spc, mirrorCount * recordSize, records.data());
}

void NTFSProcessor::WriteUpcaseAndAttrDef() {
  const uint32_t spc = blockSectors;
  {
    std::array<uint16_t, 65536> table;
    BuildUpcaseTable(table);
    AlignedSectors upcase(kSector, table.size() * 2);
    for (size_t i = 0; i < table.size(); ++i) Put16(upcase.data(), uint32_t(2 * i), table[i]);
    WriteSectors(FileFirstBlock(kUpCaseRecord) * spc, 256, upcase.data());
    progress(sectorsWritten, sectorsToCopy);
  }
  const uint32_t sectors = spc * (70 / spc + 1);
  AlignedSectors attrDef(kSector, size_t{sectors} * kSector, AlignedSectors::Fill::kZeros);
  uint8_t* entry = attrDef.data();
  for (const AttributeDefinition& definition : kAttrDef) {
    for (uint32_t i = 0; definition.name[i]; ++i) {
      Put16(entry, 2 * i, static_cast<uint8_t>(definition.name[i]));
    }
    Put32(entry, 0x80, definition.type);
    Put32(entry, 0x8C, definition.flags);
    Put64(entry, 0x90, definition.minimum);
    Put64(entry, 0x98, definition.maximum);
    entry += kAttrDefEntryBytes;
  }
  WriteSectors(FileFirstBlock(kAttrDefRecord) * spc, sectors, attrDef.data());
  progress(sectorsWritten, sectorsToCopy);
}

// The log and the volume bitmap lie together: every byte 0xFF but the bits of free clusters.
void NTFSProcessor::WriteLogAndBitmap() {
  const uint32_t spc = blockSectors;
  const uint64_t first = requiredClusters[0] + 1;
  const uint64_t bitmapClusters = (uint64_t{blockCount} + spc * 4096 - 1) / (spc * 4096);
  const uint64_t areaBytes = (logClusters + bitmapClusters) * ClusterBytes();
  const uint64_t bitmapStart = uint64_t{logClusters} * ClusterBytes();
  const uint64_t firstFree = first + logClusters + bitmapClusters;
  AlignedSectors piece(kSector, std::min<uint64_t>(areaBytes, kPieceBytes));
  for (uint64_t at = 0; at < areaBytes; at += piece.size()) {
    const uint64_t bytes = std::min<uint64_t>(piece.size(), areaBytes - at);
    std::memset(piece.data(), 0xFF, bytes);
    // Bitmap bits of [firstFree, blockCount) that fall into this piece are cleared.
    for (uint64_t cluster = firstFree; cluster < blockCount;) {
      const uint64_t bit = bitmapStart * 8 + cluster;
      if (bit >= (at + bytes) * 8) break;
      if (bit < at * 8) {
        cluster += at * 8 - bit;
        continue;
      }
      const uint64_t local = bit - at * 8;
      if (local % 8 == 0 && blockCount - cluster >= 8) {
        piece.data()[local / 8] = 0;
        cluster += 8;
      } else {
        piece.data()[local / 8] &= static_cast<uint8_t>(~(1u << (local % 8)));
        ++cluster;
      }
    }
    WriteSectors(static_cast<uint32_t>(first * spc + at / kSector),
                 static_cast<uint32_t>(bytes / kSector), piece.data());
    progress(sectorsWritten, sectorsToCopy);
  }
}

void NTFSProcessor::WriteRootIndex() {
  AlignedSectors block(kSector, kRootBlockBytes, AlignedSectors::Fill::kZeros);
  uint8_t* b = block.data();
  std::memcpy(b, "INDX", 4);
  Put16(b, kRecUsaOffset, 40);
  Put16(b, kRecUsaCount, 9);
  uint8_t* header = b + kBlockHeader;
  Put32(header, kHeaderEntriesOffset, 40);
  Put32(header, kHeaderAllocatedSize, kRootBlockBytes - kBlockHeader);
  uint32_t position = kBlockHeader + 40;
  for (const uint32_t n : kRootEntryOrder) {
    const uint32_t keyLength = GetFileNameStream(n, nullptr);
    const uint32_t length = (keyLength + 16 + 7) & ~7u;
    if (position + length + 16 > kRootBlockBytes) throw Error(kRootOverflowed);
    uint8_t* entry = b + position;
    const uint64_t sequence = n == 0 ? 1 : n;
    Put64(entry, kEntryReference, n | sequence << 48);
    Put16(entry, kEntryLength, static_cast<uint16_t>(length));
    Put16(entry, kEntryKeyLength, static_cast<uint16_t>(keyLength));
    GetFileNameStream(n, entry + kEntryKey);
    position += length;
  }
  Put16(b + position, kEntryLength, 16);
  Put16(b + position, kEntryFlags, kEntryLast);
  position += 16;
  Put32(header, kHeaderIndexLength, position - kBlockHeader);
  ApplyUpdateSequence(b, 40, 8, 1);
  WriteSectors((mirrorStart - 7 / blockSectors - 1) * blockSectors, 8, b);
}

}  // namespace resizer
