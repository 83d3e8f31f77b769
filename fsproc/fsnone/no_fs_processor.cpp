#include "fsproc/fsnone/no_fs_processor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/generic/write_behind.h"

namespace resizer {

namespace {

const char kInvalidInformation[] = "\001Internal error: invalid FS NONE partition information";

constexpr uint32_t kCopyBufferBytes = 4u << 20;
constexpr uint32_t kMinimumCopySectors = 64;
// Format wipes the first 69632 bytes, where the signatures of every known file system live,
// and the last 512 bytes, where some keep a second copy.
constexpr uint32_t kWipedHeadBytes = 69632;
constexpr uint32_t kWipedTailBytes = 512;
constexpr uint32_t kBootSectorBytes = 512;
constexpr uint32_t kGeometryOffset = 24;
constexpr uint32_t kHiddenSectorsOffset = 28;

bool HasPatchableBootSector(uint32_t type) {
  return type == kFsNtfs || type == kFsHpfs || type == kFsFat16 || type == kFsFat32;
}

bool LooksLikeBootSector(const uint8_t* sector) {
  return sector[510] == 0x55 && sector[511] == 0xAA && (sector[0] == 0xE9 || sector[0] == 0xEB);
}

// FAT32 boot sector fields that name its backup copy.
constexpr uint32_t kBytesPerSectorOffset = 0x0B;
constexpr uint32_t kReservedSectorsOffset = 0x0E;
constexpr uint32_t kFATSize16Offset = 0x16;
constexpr uint32_t kFATSize32Offset = 0x24;
constexpr uint32_t kBackupBootOffset = 0x32;

// The sector of a FAT32 boot sector's backup copy, or 0 when the sector is no FAT32 boot sector
// or names no backup inside its reserved area.
uint32_t FAT32BackupBootSector(const uint8_t* sector) {
  if (!LooksLikeBootSector(sector)) return 0;
  const bool fat32 = Processor::LoadLe<uint16_t>(sector + kFATSize16Offset) == 0 &&
                     Processor::LoadLe<uint32_t>(sector + kFATSize32Offset) != 0;
  const uint32_t backup = Processor::LoadLe<uint16_t>(sector + kBackupBootOffset);
  const uint32_t reserved = Processor::LoadLe<uint16_t>(sector + kReservedSectorsOffset);
  return fat32 && backup != 0 && backup < reserved ? backup : 0;
}

}  // namespace

NoFSProcessor::NoFSProcessor() { directoryCount = 0; }

void NoFSProcessor::ReadSuperblock() { blockCount = fsSectors; }

void NoFSProcessor::ReadControlStructures(uint32_t, const PartitionParameters*) {}

void NoFSProcessor::CreateSnapshot() {}

void NoFSProcessor::GetBitmap(Bitmap&) {}

void NoFSProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* source) {
  if (format.blockSectorsWanted > 1) throw Error(kFormatImpossible);
  if (source) {
    FitSource(*source);
  } else {
    if (format.minimalSize) fsSectors = 1;
    freeBlocks = fsSectors;
  }
  blockCount = fsSectors;
  hiddenSectors = startSector - format.hiddenBase;
}

// The target takes the source's bytes: its sector count scales with the ratio of the sector
// sizes, a partial last target sector being padded with zeros by the copy.
void NoFSProcessor::FitSource(const FSProcessor& source) {
  const uint32_t t = sectorSize;
  const uint32_t s = source.sectorSize;
  if (t == 0 || s == 0) throw Error(kResizeImpossible);
  if (t < s) {
    const uint32_t ratio = s / t;
    if (s % t != 0 || fsSectors / ratio < source.fsSectors) throw Error(kResizeImpossible);
    fsSectors = ratio * source.fsSectors;
  } else {
    const uint32_t ratio = t / s;
    const uint32_t needed = source.fsSectors / ratio + (source.fsSectors % ratio != 0);
    if (t % s != 0 || fsSectors < needed) throw Error(kResizeImpossible);
    fsSectors = needed;
  }
  if (const auto* raw = dynamic_cast<const NoFSProcessor*>(&source)) {
    fixBootSector = raw->fixBootSector;
  } else if (HasPatchableBootSector(source.GetType())) {
    fixBootSector = 1;
  }
}

void NoFSProcessor::PatchBootSector(uint8_t* sector, uint32_t hidden) const {
  Processor::StoreLe<uint32_t>(sector + kGeometryOffset, GetGeometryWord());
  Processor::StoreLe<uint32_t>(sector + kHiddenSectorsOffset, hidden);
}

void NoFSProcessor::FixSectorZero() {
  if (!fixBootSector) return;
  AlignedSectors sector(sectorSize, sectorSize);
  ReadSectors(0, 1, sector.data());
  PatchBootSector(sector.data(), hiddenSectors);
  WriteSectors(0, 1, sector.data());
  FixBackupBootSector(sector.data());
}

// A FAT32 volume keeps a copy of its boot sector that fsck compares with sector 0: it gets the
// same geometry and hidden sectors as sector 0 (given as it is now).
void NoFSProcessor::FixBackupBootSector(const uint8_t* sectorZero) {
  // The backup's number counts the volume's own sectors: after a change of sector size it names
  // another sector here.
  if (Processor::LoadLe<uint16_t>(sectorZero + kBytesPerSectorOffset) != sectorSize) return;
  const uint32_t backup = FAT32BackupBootSector(sectorZero);
  if (backup == 0 || backup >= fsSectors) return;
  AlignedSectors copy(sectorSize, sectorSize);
  ReadSectors(backup, 1, copy.data());
  if (!LooksLikeBootSector(copy.data())) return;
  std::memcpy(copy.data() + kGeometryOffset, sectorZero + kGeometryOffset, 8);
  WriteSectors(backup, 1, copy.data());
}

void NoFSProcessor::Resize(FSProcessor& source) {
  const bool sameDevice = disk == source.disk;
  if (sameDevice && startSector == source.startSector) {
    FixSectorZero();
  } else {
    const uint32_t unit = std::max(sectorSize, source.sectorSize);
    const uint32_t capacity = std::max(kCopyBufferBytes / unit, kMinimumCopySectors);
    AlignedSectors buffer(unit, size_t{capacity} * unit);
    sectorsToCopy = fsSectors;
    progress(0, sectorsToCopy);
    const bool targetOverlapsSourceTail = sameDevice && source.startSector < startSector &&
                                          startSector - source.startSector < fsSectors;
    if (targetOverlapsSourceTail) {
      CopyBackwards(source, buffer.data(), capacity);
    } else {
      CopyForwards(source, buffer.data(), capacity, unit);
    }
    if (fixBootSector) {
      AlignedSectors sector(sectorSize, sectorSize);
      ReadSectors(0, 1, sector.data());
      FixBackupBootSector(sector.data());
    }
  }
  FollowTrackedSectors(source);
}

// Reading from the end keeps every source sector intact until it has been read, however far the
// target is shifted into the source's tail. No write-behind: both sides are one device.
void NoFSProcessor::CopyBackwards(FSProcessor& source, uint8_t* buffer, uint32_t capacity) {
  uint32_t remaining = fsSectors;
  while (remaining != 0) {
    const uint32_t chunk = std::min(capacity, remaining);
    remaining -= chunk;
    source.ReadSectors(remaining, chunk, buffer);
    if (remaining == 0 && fixBootSector) PatchBootSector(buffer, hiddenSectors);
    WriteSectors(remaining, chunk, buffer);
    progress(sectorsWritten, sectorsToCopy);
  }
}

void NoFSProcessor::CopyForwards(FSProcessor& source, uint8_t* buffer, uint32_t capacity,
                                 uint32_t unit) {
  SectorWriter writer;
  writer.SetUp(buffer, capacity, unit, *this, disk == source.disk);
  if (sectorSize <= source.sectorSize) {
    CopyIntoSmallerSectors(source, writer);
  } else {
    CopyIntoLargerSectors(source, writer);
  }
  writer.Flush();
}

void NoFSProcessor::CopyIntoSmallerSectors(FSProcessor& source, SectorWriter& writer) {
  const uint32_t ratio = source.sectorSize / sectorSize;
  for (uint32_t done = 0; done < source.fsSectors;) {
    const uint32_t chunk = std::min(writer.PartCapacity(), source.fsSectors - done);
    auto* part = static_cast<uint8_t*>(writer.PartBuffer());
    source.ReadSectors(done, chunk, part);
    if (done == 0 && fixBootSector) PatchBootSector(part, hiddenSectors);
    writer.Submit(ratio * done, ratio * chunk);
    done += chunk;
  }
}

// A source that ends inside a target sector leaves the rest of that sector zero.
void NoFSProcessor::CopyIntoLargerSectors(FSProcessor& source, SectorWriter& writer) {
  const uint32_t ratio = sectorSize / source.sectorSize;
  for (uint32_t done = 0; done < fsSectors;) {
    const uint32_t chunk = std::min(writer.PartCapacity(), fsSectors - done);
    auto* part = static_cast<uint8_t*>(writer.PartBuffer());
    const uint32_t first = ratio * done;
    if (source.fsSectors / ratio < done + chunk) {
      const uint32_t available = source.fsSectors - first;
      source.ReadSectors(first, available, part);
      std::memset(part + size_t{available} * source.sectorSize, 0,
                  size_t{chunk} * sectorSize - size_t{available} * source.sectorSize);
    } else {
      source.ReadSectors(first, ratio * chunk, part);
    }
    if (done == 0 && fixBootSector) PatchBootSector(part, hiddenSectors);
    writer.Submit(done, chunk);
    done += chunk;
  }
}

// The tracked sectors move with the data. The first one is taken to hold a saved boot sector:
// one that no longer looks like a boot sector is dropped, and a real one gets its new place.
void NoFSProcessor::FollowTrackedSectors(const FSProcessor& source) {
  if (sectorSize != kBootSectorBytes || source.sectorSize != kBootSectorBytes) return;
  for (size_t i = 0; i < kTrackedSectorCount; ++i) {
    const uint32_t tracked = source.trackedSectors[i];
    if (tracked == 0) continue;  // none
    if (tracked >= source.startSector && tracked - source.startSector < fsSectors) {
      trackedSectors[i] = startSector + (tracked - source.startSector);
    }
  }
  if (trackedSectors[0] <= startSector) return;
  AlignedSectors sector(kBootSectorBytes, kBootSectorBytes);
  const uint32_t offset = trackedSectors[0] - startSector;
  ReadSectors(offset, 1, sector.data());
  if (!LooksLikeBootSector(sector.data())) {
    trackedSectors[0] = 0;
    return;
  }
  if (!fixBootSector) return;
  PatchBootSector(sector.data(), startSector);
  WriteSectors(offset, 1, sector.data());
}

void NoFSProcessor::Format() {
  const uint32_t head = std::min(fsSectors, (kWipedHeadBytes - 1) / sectorSize + 1);
  const uint32_t tail = std::min(fsSectors - head, (kWipedTailBytes - 1) / sectorSize + 1);
  AlignedSectors zeros(sectorSize, size_t{head} * sectorSize, AlignedSectors::Fill::kZeros);
  WriteSectors(0, head, zeros.data());
  if (tail != 0) WriteSectors(fsSectors - tail, tail, zeros.data());
}

void NoFSProcessor::UpdateBootData(const FormatParameters& format) {
  hiddenSectors = startSector - format.hiddenBase;
  if (!format.noBootFix) FixSectorZero();
}

void NoFSProcessor::SetParameters(const PartitionParameters& parameters) {
  if (parameters.regionSectors == 0 || parameters.sectorSize == 0) {
    throw Error(kInvalidInformation);
  }
  fsSectors = parameters.regionSectors;
  sectorSize = parameters.sectorSize;
  fixBootSector = HasPatchableBootSector(parameters.fsType) ? 1 : 0;
  blockCount = fsSectors;
}

void RegisterNoFSProcessor() {
  SetFSProcessorCreator(
      kFsNone, []() -> std::unique_ptr<FSProcessor> { return std::make_unique<NoFSProcessor>(); });
}

}  // namespace resizer
