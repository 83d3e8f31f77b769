// The system area of a FAT volume: boot sector, FSInfo, boot-code sectors and backup boot
// sector in the reserved area, the FAT copies and the root directory. Written at the end of a
// copy and by a format; UpdateBootData adapts an existing boot sector to its partition.

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

const char kRootBufferSize[] = "\001Internal error: root directory buffer does not match its size";
const char kNoSecondSector[] = "\001Internal error: unknown OS for FAT32";

using fat::kSectorBytes;
constexpr uint32_t kStagingSectors = 8192;  // 4 MiB per transfer
constexpr uint32_t kFatCopySectors = 8192;

// Boot sector fields shared by every FAT type.
constexpr uint32_t kBytesPerSectorOffset = 0x0B;
constexpr uint32_t kClusterSectorsOffset = 0x0D;
constexpr uint32_t kReservedSectorsOffset = 0x0E;
constexpr uint32_t kFatCountOffset = 0x10;
constexpr uint32_t kRootEntriesOffset = 0x11;
constexpr uint32_t kTotalSectors16Offset = 0x13;
constexpr uint32_t kMediaOffset = 0x15;
constexpr uint32_t kFatSectors16Offset = 0x16;
constexpr uint32_t kGeometryOffset = 0x18;
constexpr uint32_t kTotalSectors32Offset = 0x20;
constexpr uint32_t kSignatureOffset = 0x1FE;
constexpr uint8_t kFixedDiskMedia = 0xF8;
constexpr uint8_t kFirstHardDisk = 0x80;
constexpr uint8_t kExtendedSignature = 0x29;

// The extended fields: FAT12/16 from 0x24, FAT32 from 0x40, in the same order.
constexpr uint32_t kFat16ExtendedOffset = 0x24;
constexpr uint32_t kFat32ExtendedOffset = 0x40;
constexpr uint32_t kDriveOffset = 0;
constexpr uint32_t kBootFlagsOffset = 1;
constexpr uint32_t kExtendedSignatureOffset = 2;
constexpr uint32_t kSerialOffset = 3;
constexpr uint32_t kLabelOffset = 7;
constexpr uint32_t kTypeNameOffset = 18;

// FAT32 only.
constexpr uint32_t kFatSectors32Offset = 0x24;
constexpr uint32_t kExtendedFlagsOffset = 0x28;
constexpr uint32_t kVersionOffset = 0x2A;
constexpr uint32_t kRootClusterOffset = 0x2C;
constexpr uint32_t kFsInfoSectorOffset = 0x30;
constexpr uint32_t kBackupSectorOffset = 0x32;
constexpr uint32_t kFsInfoSector = 1;
constexpr uint32_t kBackupBootSector = 6;
constexpr uint32_t kBackupFsInfoSector = 7;
constexpr uint32_t kBackupFieldMinReserved = 9;
constexpr uint32_t kKind1SecondSector = 2;
constexpr uint32_t kKind1SecondSectorCopy = 8;
constexpr uint32_t kKind3SecondSector = 12;

// FSInfo.
constexpr uint32_t kFsInfoLeadSignature = 0x41615252;    // "RRaA"
constexpr uint32_t kFsInfoStructSignature = 0x61417272;  // "rrAa"
constexpr uint32_t kFsInfoStructOffset = 484;
constexpr uint32_t kFsInfoFreeOffset = 488;

// Where boot-code kinds 5 and 6 keep the name of the loader they start.
constexpr uint32_t kLabelFieldBytes = 11;

void Put8(uint8_t* sector, uint32_t offset, uint32_t value) {
  sector[offset] = static_cast<uint8_t>(value);
}
void Put16(uint8_t* sector, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint16_t>(sector + offset, static_cast<uint16_t>(value));
}
void Put32(uint8_t* sector, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(sector + offset, value);
}

uint8_t* SectorOf(std::vector<uint8_t>& area, uint32_t sector) {
  return area.data() + size_t{sector} * kSectorBytes;
}

// The parameter block up to the 32-bit total, the same on every FAT type but for the values
// that FAT32 keeps elsewhere.
void FillParameterBlock(FATProcessor& volume, uint8_t* sector, uint32_t rootEntries,
                        uint32_t totalSectors16, uint32_t fatSectors16) {
  Put16(sector, kBytesPerSectorOffset, kSectorBytes);
  Put8(sector, kClusterSectorsOffset, volume.blockSectors);
  Put16(sector, kReservedSectorsOffset, volume.reservedSectors);
  Put8(sector, kFatCountOffset, volume.fatCount);
  Put16(sector, kRootEntriesOffset, rootEntries);
  Put16(sector, kTotalSectors16Offset, totalSectors16);
  Put8(sector, kMediaOffset, kFixedDiskMedia);
  Put16(sector, kFatSectors16Offset, fatSectors16);
  Put32(sector, kGeometryOffset, volume.GetGeometryWord());
  Put32(sector, fat::kHiddenSectorsOffset, volume.hiddenSectors);
  Put32(sector, kTotalSectors32Offset, volume.fsSectors);
  Put16(sector, kSignatureOffset, 0xAA55);
}

// Drive, signature, serial, label (when it is to be written or missing) and type name.
void FillExtendedFields(FATProcessor& volume, uint8_t* sector, uint32_t base,
                        const char* typeName) {
  Put8(sector, base + kDriveOffset, kFirstHardDisk);
  Put8(sector, base + kBootFlagsOffset, 0);
  Put8(sector, base + kExtendedSignatureOffset, kExtendedSignature);
  std::memcpy(sector + base + kSerialOffset, volume.volumeId.data(), 4);
  // A boot sector made from a template has no label yet, which checkers reject: it takes the
  // volume's even when the label is otherwise left as it is.
  uint8_t* labelField = sector + base + kLabelOffset;
  const bool unset =
      std::all_of(labelField, labelField + kLabelFieldBytes, [](uint8_t c) { return c == 0; });
  if (volume.writeLabel || unset) volume.CopyBootSectorLabel(labelField);
  std::memcpy(sector + base + kTypeNameOffset, typeName, 8);
}

void FillFsInfo(uint8_t* sector, uint32_t freeClusters) {
  std::memset(sector, 0, kSectorBytes);
  Put32(sector, 0, kFsInfoLeadSignature);
  Put32(sector, kFsInfoStructOffset, kFsInfoStructSignature);
  Put32(sector, kFsInfoFreeOffset, freeClusters);
  Put16(sector, kSignatureOffset, 0xAA55);
}

void PutSecondSector(std::vector<uint8_t>& area, uint32_t sector, uint32_t kind) {
  const uint8_t* program = fat::Fat32SecondSector(kind);
  if (!program) throw Error(kNoSecondSector);
  std::memcpy(SectorOf(area, sector), program, kSectorBytes);
}

void Progress(FATProcessor& volume) {
  volume.progress(volume.sectorsWritten, volume.sectorsToCopy);
}

void WriteFATCopies(FATProcessor& volume, bool progressEach) {
  for (uint32_t copy = 0; copy < volume.fatCount; ++copy) {
    volume.WriteFAT(copy);
    if (progressEach) Progress(volume);
  }
}

// An image may hold only the active FAT copy; the others are made from it.
void CopyActiveFAT(FATProcessor& volume) {
  if (volume.fatCount <= 1) return;
  const uint32_t pieceSectors = std::min(volume.sectorsPerFAT, kFatCopySectors);
  AlignedSectors piece(volume.sectorSize, size_t{pieceSectors} * kSectorBytes);
  const uint32_t active = volume.reservedSectors + volume.activeFAT * volume.sectorsPerFAT;
  for (uint32_t done = 0; done < volume.sectorsPerFAT; done += pieceSectors) {
    const uint32_t count = std::min(pieceSectors, volume.sectorsPerFAT - done);
    volume.ReadSectors(active + done, count, piece.data());
    for (uint32_t copy = 0; copy < volume.fatCount; ++copy) {
      if (copy == volume.activeFAT) continue;
      volume.WriteSectors(volume.reservedSectors + copy * volume.sectorsPerFAT + done, count,
                          piece.data());
    }
  }
}

// A new FAT32 volume's root: one cluster, empty but for the label entry.
void WriteEmptyRoot(FATProcessor& volume) {
  const uint32_t spc = volume.blockSectors;
  AlignedSectors root(volume.sectorSize, size_t{spc} * kSectorBytes, AlignedSectors::Fill::kZeros);
  if (!fat::IsBlankLabel(volume.label.data())) {
    fat::WriteLabelEntry(root.data(), volume.label.data(), volume.DosTimestamp());
  }
  volume.WriteSectors(volume.dataStart + volume.rootCluster * spc, spc, root.data());
}

}  // namespace

void FATProcessor::WriteFromBytes(uint32_t sector, uint32_t count, const uint8_t* bytes) {
  const uint32_t pieceSectors = std::min(count, kStagingSectors);
  if (pieceSectors == 0) return;
  AlignedSectors staging(sectorSize, size_t{pieceSectors} * kSectorBytes);
  for (uint32_t done = 0; done < count; done += pieceSectors) {
    const uint32_t piece = std::min(pieceSectors, count - done);
    std::memcpy(staging.data(), bytes + size_t{done} * kSectorBytes, size_t{piece} * kSectorBytes);
    WriteSectors(sector + done, piece, staging.data());
  }
}

void FATProcessor::ReadIntoBytes(uint32_t sector, uint32_t count, uint8_t* bytes) {
  const uint32_t pieceSectors = std::min(count, kStagingSectors);
  if (pieceSectors == 0) return;
  AlignedSectors staging(sectorSize, size_t{pieceSectors} * kSectorBytes);
  for (uint32_t done = 0; done < count; done += pieceSectors) {
    const uint32_t piece = std::min(pieceSectors, count - done);
    ReadSectors(sector + done, piece, staging.data());
    std::memcpy(bytes + size_t{done} * kSectorBytes, staging.data(), size_t{piece} * kSectorBytes);
  }
}

void FATProcessor::PrepareBootArea() {
  usedClusters.Allocate(blockCount);
  bootArea.assign(size_t{reservedSectors} * kSectorBytes, 0);
  uint8_t* boot = bootArea.data();
  WriteBootCode(boot, bootCodeKind);
  if (bootCodeKind == 5 || bootCodeKind == 6) {
    std::memcpy(boot + fat::LoaderNameOffset(bootCodeKind), loaderName.data(),
                fat::kLoaderNameBytes);
  }
}

void FAT16Processor::PrepareBootArea() {
  FATProcessor::PrepareBootArea();
  rootBuffer.assign(size_t{rootSectors} * kSectorBytes, 0);
  if (!rootBuffer.empty() && !fat::IsBlankLabel(label.data())) {
    fat::WriteLabelEntry(rootBuffer.data(), label.data(), DosTimestamp());
  }
}

// The second sectors of the boot programs go in whatever sector 0 holds, so that a boot
// program put there later finds them.
void FAT32Processor::PrepareBootArea() {
  FATProcessor::PrepareBootArea();
  if (reservedSectors > kKind1SecondSector) PutSecondSector(bootArea, kKind1SecondSector, 1);
  if (reservedSectors > kKind1SecondSectorCopy)
    PutSecondSector(bootArea, kKind1SecondSectorCopy, 1);
  if (reservedSectors > kKind3SecondSector) PutSecondSector(bootArea, kKind3SecondSector, 3);
  if (peerType != 0) return;
  // A new volume: its only used cluster is the root directory, a chain of one.
  usedClusters.Set(rootCluster);
  internalFAT.Resize(1, 3);
  internalFAT.Set(0, 2);
}

void FAT16Processor::WriteSystemArea() {
  Progress(*this);
  uint8_t* boot = bootArea.data();
  const uint32_t total16 = fsSectors <= 0xFFFF ? fsSectors : 0;
  FillParameterBlock(*this, boot, rootSectors * fat::kEntriesPerSector, total16, sectorsPerFAT);
  FillExtendedFields(*this, boot, kFat16ExtendedOffset, IsFAT12() ? "FAT12   " : "FAT16   ");
  WriteFromBytes(0, reservedSectors, boot);
  WriteFATCopies(*this, false);
  if (rootBuffer.size() != size_t{rootSectors} * kSectorBytes) throw Error(kRootBufferSize);
  WriteFromBytes(dataStart - rootSectors, rootSectors, rootBuffer.data());
  Progress(*this);
  CheckCopiedCount();
}

void FAT32Processor::WriteSystemArea() {
  Progress(*this);
  uint8_t* boot = bootArea.data();
  FillParameterBlock(*this, boot, 0, 0, 0);
  Put32(boot, kFatSectors32Offset, sectorsPerFAT);
  Put16(boot, kExtendedFlagsOffset, 0);
  Put16(boot, kVersionOffset, 0);
  Put32(boot, kRootClusterOffset, rootCluster + 2);
  // Without a sector for it, a FSInfo number would point into the FAT.
  Put16(boot, kFsInfoSectorOffset, reservedSectors > kFsInfoSector ? kFsInfoSector : 0);
  Put16(boot, kBackupSectorOffset,
        reservedSectors >= kBackupFieldMinReserved ? kBackupBootSector : 0);
  FillExtendedFields(*this, boot, kFat32ExtendedOffset, "FAT32   ");
  if (reservedSectors > kFsInfoSector) FillFsInfo(SectorOf(bootArea, kFsInfoSector), freeBlocks);
  if (reservedSectors > kBackupBootSector) {
    std::memcpy(SectorOf(bootArea, kBackupBootSector), boot, kSectorBytes);
  }
  if (reservedSectors > kBackupFsInfoSector) {
    std::memcpy(SectorOf(bootArea, kBackupFsInfoSector), SectorOf(bootArea, kFsInfoSector),
                kSectorBytes);
  }
  WriteFromBytes(0, reservedSectors, boot);
  WriteFATCopies(*this, true);
  if (peerType == 0) WriteEmptyRoot(*this);
  Progress(*this);
  CheckCopiedCount();
}

void FATProcessor::WriteBackupBootSector(const uint8_t*) {}

void FAT32Processor::WriteBackupBootSector(const uint8_t* sector0) {
  if (reservedSectors > kBackupBootSector) WriteFromBytes(kBackupBootSector, 1, sector0);
}

void FATProcessor::Format() {
  PrepareBootArea();
  RebuildRankIndex();
  WriteSystemArea();
}

void FATProcessor::UpdateBootData(const FormatParameters& format) {
  if (!format.noBootFix) {
    AlignedSectors sector(sectorSize, kSectorBytes);
    ReadSectors(0, 1, sector.data());
    Put32(sector.data(), kGeometryOffset, GetGeometryWord());
    Put32(sector.data(), fat::kHiddenSectorsOffset, startSector - format.hiddenBase);
    WriteSectors(0, 1, sector.data());
    WriteBackupBootSector(sector.data());
  }
  CopyActiveFAT(*this);
}

}  // namespace resizer
