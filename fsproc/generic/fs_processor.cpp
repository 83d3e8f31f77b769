#include "fsproc/generic/fs_processor.h"

#include <cstddef>
#include <ctime>

#include "core/random_bytes.h"
#include "disk/simpledisk.h"
#include "disk/snapshot_volume.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/number_array.h"

namespace resizer {

namespace {

const char kReadOutside[] = "\001Internal error: attempt to read outside partition";
const char kWriteOutside[] = "\001Internal error: attempt to write outside partition";
const char kUnalignedRead[] = "\001Internal error: unaligned read";
const char kUnalignedWrite[] = "\001Internal error: unaligned write";
const char kNoDevice[] = "\001Internal error: sector transfer without a device";
const char kCopiedCountDiffers[] =
    "\001Internal error: number of copied sectors differs from counted";
const char kInvalidGenericInformation[] =
    "\001Internal error: invalid generic partition information";
const char kForcedBlockSizeNotRaw[] =
    "\001Internal error: block size can be forced for FS NONE only";
const char kSectorSizeNotSpecified[] = "\001Internal error: sector size not specified";
const char kSectorSizeMismatch[] = "\001Internal error: sector size does not match in SetPlacement";

// What cancelFlag points at when nothing may cancel the operation.
const CancelFlag kNeverCancelled{0};

int NoProgress(uint32_t, uint32_t) { return 0; }

bool Invalid(const PartitionParameters& p) {
  return p.sectorSize == 0 || p.fsSectors == 0 || p.blockCount == 0 || p.blockCount < p.badBlocks ||
         p.blockCount - p.badBlocks < p.freeBlocks;
}

}  // namespace

FSProcessor::FSProcessor() : cancelFlag(&kNeverCancelled), progress(NoProgress) {
  // A volume id is no secret: without a random source it simply stays zero.
  std::array<uint8_t, kVolumeIdBytes> random{};
  if (Processor::ReadRandomBytes(random.data(), random.size())) volumeId = random;
}

FSProcessor::~FSProcessor() = default;

void FSProcessor::CreateSnapshot() { throw Error(kSnapshotFailed); }

void FSProcessor::UpdateBootData(const FormatParameters&) {}

void FSProcessor::GetParameters(PartitionParameters& parameters) {
  ClearPartitionParameters(parameters);
  parameters.disk = disk;
  parameters.sectorSize = sectorSize;
  parameters.startSector = startSector;
  parameters.regionSectors = regionSectors;
  parameters.trackedSectors = trackedSectors;
  parameters.cancelFlag = cancelFlagGiven;
  parameters.fsType = GetType();
  parameters.flags = flags;
  parameters.fsSectors = fsSectors;
  parameters.blockSectors = blockSectors;
  parameters.blockCount = blockCount;
  parameters.freeBlocks = freeBlocks;
  parameters.label = label;
  parameters.volumeId = volumeId;
  parameters.fileBytes = fileBytes;
  parameters.badBlocks = badBlocks;
  parameters.fileCount = fileCount;
  parameters.directoryCount = directoryCount;
}

void FSProcessor::SetParameters(const PartitionParameters& parameters) {
  if (Invalid(parameters)) throw Error(kInvalidGenericInformation);
  sectorSize = parameters.sectorSize;
  fsSectors = parameters.fsSectors;
  freeBlocks = parameters.freeBlocks;
  badBlocks = parameters.badBlocks;
  blockSectors = parameters.blockSectors;
  blockCount = parameters.blockCount;
  fileCount = parameters.fileCount;
  directoryCount = parameters.directoryCount;
  fileBytes = parameters.fileBytes;
  flags = parameters.flags;
  volumeId = parameters.volumeId;
  label = parameters.label;
}

void FSProcessor::SetVolumeLabel(const FormatParameters&) { throw Error(kUnableToSetVolumeLabel); }

void FSProcessor::GetRegionBounds(NumberArray& bounds) { bounds.Resize(1, 0); }

std::unique_ptr<FSProcessor> FSProcessor::Merge(std::unique_ptr<FSProcessor>&&,
                                                std::unique_ptr<FSProcessor>&&, const char16_t*) {
  throw Error(kMergeImpossible);
}

void FSProcessor::SetPlacement(simpledisk* device, uint32_t size, uint32_t first, uint32_t count,
                               const CancelFlag* cancel, ProgressCallback progressCallback,
                               const std::array<uint32_t, kTrackedSectorCount>* tracked) {
  disk = device;
  startSector = first;
  regionSectors = count;
  fsSectors = count;
  cancelFlagGiven = cancel;
  cancelFlag = cancel ? cancel : &kNeverCancelled;
  progress = progressCallback ? progressCallback : NoProgress;
  if (tracked) trackedSectors = *tracked;
  SettleSectorSize(size);
}

// A device that reports no sector size yet cannot lend one: its 0 would make every later
// alignment test divide by zero.
void FSProcessor::SettleSectorSize(uint32_t requested) {
  if (requested == 0) {
    if (!disk || disk->sector_size == 0) throw Error(kSectorSizeNotSpecified);
    sectorSize = disk->sector_size;
    return;
  }
  if (disk && disk->sector_size != requested) throw Error(kSectorSizeMismatch);
  sectorSize = requested;
}

void FSProcessor::ReadSectors(uint32_t sector, uint32_t count, void* buffer) {
  TransferSectors(kSectorRead, sector, count, buffer);
}

void FSProcessor::WriteSectors(uint32_t sector, uint32_t count, const void* buffer) {
  TransferSectors(kSectorWrite, sector, count, const_cast<void*>(buffer));
}

void FSProcessor::WriteSectorsShared(uint32_t sector, uint32_t count, const void* buffer) const {
  CheckedTransfer(kSectorWrite, sector, count, const_cast<void*>(buffer));
}

void FSProcessor::FlushWrites() { FlushDevice(disk); }

void FlushDevice(simpledisk* device) {
  if (device && !device->flush()) throw Error(kWriteError);
}

// Sector and count arrive as 64-bit values so that a block list whose block numbers overflow
// 32 bits once turned into sectors is refused instead of wrapping onto other sectors.
void FSProcessor::TransferSectors(int32_t op, uint64_t sector, uint64_t count, void* buffer) {
  CheckedTransfer(op, sector, count, buffer);
  if (op != kSectorRead) sectorsWritten += static_cast<uint32_t>(count);
  if (cancelFlag->load(std::memory_order_relaxed) != 0) throw Error(kOperationCanceled);
}

void FSProcessor::CheckedTransfer(int32_t op, uint64_t sector, uint64_t count,
                                  void* buffer) const {
  const bool reading = op == kSectorRead;
  if (count > fsSectors || sector > fsSectors - count) {
    throw Error(reading ? kReadOutside : kWriteOutside);
  }
  if (sectorSize != 0 && reinterpret_cast<uintptr_t>(buffer) % sectorSize != 0) {
    throw Error(reading ? kUnalignedRead : kUnalignedWrite);
  }
  if (!disk || sectorSize == 0) throw Error(kNoDevice);
  uint32_t done = 0;
  if (!disk->sector_op(op, startSector + static_cast<uint32_t>(sector), buffer,
                       static_cast<uint32_t>(count), done)) {
    throw Error(reading ? kReadError : kWriteError);
  }
}

void FSProcessor::ReadListedBlocks(const uint32_t* blocks, uint32_t entries, void* buffer) {
  TransferListedBlocks(kSectorRead, blocks, entries, buffer);
}

void FSProcessor::WriteListedBlocks(const uint32_t* blocks, uint32_t entries, const void* buffer) {
  TransferListedBlocks(kSectorWrite, blocks, entries, const_cast<void*>(buffer));
  progress(sectorsWritten, sectorsToCopy);
}

// One request per run: a run is a maximal sequence of entries each one above the one before.
void FSProcessor::TransferListedBlocks(int32_t op, const uint32_t* blocks, uint32_t entries,
                                       void* buffer) {
  const size_t blockBytes = size_t{blockSectors} * sectorSize;
  uint32_t runStart = 0;
  while (runStart < entries) {
    uint32_t runEnd = runStart + 1;
    while (runEnd < entries && uint64_t{blocks[runEnd - 1]} + 1 == blocks[runEnd]) ++runEnd;
    void* runBuffer = buffer ? static_cast<std::byte*>(buffer) + runStart * blockBytes : nullptr;
    TransferSectors(op, uint64_t{blocks[runStart]} * blockSectors,
                    uint64_t{runEnd - runStart} * blockSectors, runBuffer);
    runStart = runEnd;
  }
}

void FSProcessor::CheckCopiedCount() const {
  if (sectorsWritten != sectorsToCopy) throw Error(kCopiedCountDiffers);
}

void FSProcessor::DisableCancel() { cancelFlag = &kNeverCancelled; }

void FSProcessor::ForceBlockSize(const FSProcessor& other) {
  if (GetType() != kFsNone) throw Error(kForcedBlockSizeNotRaw);
  blockSectors = other.blockSectors;
  blockCount = fsSectors / blockSectors;
}

void FSProcessor::StartSnapshot(uint32_t first, uint32_t sectorsPerUnit, uint32_t unitCount,
                                const Bitmap* used) {
  auto* snapshot = dynamic_cast<snapshot_volume*>(disk);
  if (!snapshot ||
      !snapshot->start_snapshot(first, sectorsPerUnit, unitCount, used ? used->Size() : 0,
                                used ? used->Words() : nullptr)) {
    throw Error(kSnapshotFailed);
  }
}

uint32_t FSProcessor::NextSnapshotUnit() {
  auto* snapshot = dynamic_cast<snapshot_volume*>(disk);
  uint32_t unit = snapshot_volume::kNoUnit;
  if (!snapshot || !snapshot->next_unit_to_preserve(unit)) throw Error(kSnapshotFailed);
  return unit;
}

uint32_t FSProcessor::GetGeometryWord() const {
  const uint32_t heads = uint32_t{disk->highest_head} + 1;
  return uint32_t{disk->sectors_per_track} | heads << 16;
}

uint32_t CurrentTime() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace resizer
