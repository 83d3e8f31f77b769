#pragma once
// The base of every file-system processor: one file system in a region of sectors on a sector
// device (its placement). The partition interface creates processors through the factory, owns
// them for one call and drives their virtual operations in a fixed order; a processor reads and
// writes only inside its region, through the transfer members below.
//
// A processor serves one call on one thread. During a copy the write-behind worker (see
// write_behind.h) writes to the target while the calling thread reads the source, so only the
// writing side touches the target's sectorsWritten; the writers of a writer pool (writer_pool.h)
// go through WriteSectorsShared, which leaves sectorsWritten to the pool's caller. The cancel byte
// is set by another thread and only read here.

#include <array>
#include <cstdint>
#include <memory>

#include "fsproc/generic/partition_parameters.h"

class simpledisk;

namespace resizer {

class Bitmap;
class NumberArray;

class FSProcessor {
 public:
  FSProcessor();
  virtual ~FSProcessor();
  FSProcessor(const FSProcessor&) = delete;
  FSProcessor& operator=(const FSProcessor&) = delete;

  // The file-system type code (FsType).
  virtual uint32_t GetType() const = 0;
  // Reads and checks the boot sector or superblock of the placed region and sets fsSectors,
  // blockSectors, blockCount and what else it gives. InvalidFileSystem when the region does not
  // hold this file system; ErrorInSuperblock when it does but the superblock is unusable.
  virtual void ReadSuperblock() = 0;
  // Loads the metadata. Mode bit 0: quick, superblock statistics only; bit 1: the bitmap is for
  // an image (leave swap and hibernation files out); bit 2: the region is an image stream.
  // stored is the caller's fully loaded record of this type, whose statistics may be taken
  // instead of scanning, or null.
  virtual void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) = 0;
  // Prepares a snapshot of the volume on its device. Base: "Unable to create volume snapshot".
  virtual void CreateSnapshot();
  // Computes the layout to write into this placement, from the format record alone (a new file
  // system) or with the source (copy, merge). "Format impossible" or "Resize impossible".
  virtual void CalculateParameters(const FormatParameters& format, FSProcessor* source) = 0;
  // On the target after CalculateParameters: copies the source's used data into the layout.
  virtual void Resize(FSProcessor& source) = 0;
  // Writes an empty file system of the calculated layout.
  virtual void Format() = 0;
  // Rewrites the placement-dependent boot data after a restore or copy. Base: nothing.
  virtual void UpdateBootData(const FormatParameters& format);
  // Zeroes the record and fills the fields every processor knows; derived classes add theirs.
  virtual void GetParameters(PartitionParameters& parameters);
  // Takes the statistics of a stored record, never its placement, after checking them: "Internal
  // error: invalid generic partition information".
  virtual void SetParameters(const PartitionParameters& parameters);
  // Writes the format record's label into the file system. Base: "Unable to set volume label".
  virtual void SetVolumeLabel(const FormatParameters& format);
  // blockCount bits, set = block in use.
  virtual void GetBitmap(Bitmap& used) = 0;
  // Ascending sector offsets of the fixed areas in front of the block area; the last is the
  // offset of block 0. Base: one offset, 0.
  virtual void GetRegionBounds(NumberArray& bounds);
  // A processor that shows this volume with second's content inside folder (null: none). self
  // must own this processor; on success the result takes over self and second. Base: "Merge
  // impossible".
  virtual std::unique_ptr<FSProcessor> Merge(std::unique_ptr<FSProcessor>&& self,
                                             std::unique_ptr<FSProcessor>&& second,
                                             const char16_t* folder);

  // Binds the processor to count sectors from first on device, with sectors of size bytes (0:
  // the device's). A null cancel flag or progress callback stands for none; tracked may be null.
  void SetPlacement(simpledisk* device, uint32_t size, uint32_t first, uint32_t count,
                    const CancelFlag* cancel, ProgressCallback progressCallback,
                    const std::array<uint32_t, kTrackedSectorCount>* tracked);

  // Transfer count sectors from sector (relative to startSector) inside fsSectors. The buffer is
  // aligned to sectorSize; a null read buffer is passed on to the device. A cancel seen after
  // the transfer throws "Operation canceled by user"; the data has moved by then.
  void ReadSectors(uint32_t sector, uint32_t count, void* buffer);
  void WriteSectors(uint32_t sector, uint32_t count, const void* buffer);
  // WriteSectors without counting the sectors or testing the cancel flag: safe on several
  // threads at once for disjoint ranges of a device that allows concurrent requests.
  void WriteSectorsShared(uint32_t sector, uint32_t count, const void* buffer) const;
  // Transfer the listed blocks, held in list order in the buffer (blockSectors x sectorSize bytes
  // each), one request per run of consecutive block numbers. WriteListedBlocks then reports
  // progress.
  void ReadListedBlocks(const uint32_t* blocks, uint32_t entries, void* buffer);
  void WriteListedBlocks(const uint32_t* blocks, uint32_t entries, const void* buffer);
  // Makes what was written to the device durable before success is reported; a failed flush is
  // "Write error". Nothing to do for a processor that only calculates.
  void FlushWrites();

  // "Internal error: number of copied sectors differs from counted" unless every sector counted
  // in sectorsToCopy was written.
  void CheckCopiedCount() const;
  // The running operation can no longer be cancelled.
  void DisableCancel();
  // Raw processors only: take other's block size and count blocks of that size.
  void ForceBlockSize(const FSProcessor& other);
  // Forward to the snapshot device the processor is placed on; a device that is not one, or
  // that refuses, is "Unable to create volume snapshot". used may be null (every unit in use).
  void StartSnapshot(uint32_t first, uint32_t sectorsPerUnit, uint32_t unitCount,
                     const Bitmap* used);
  // The next unit the snapshot wants preserved, snapshot_volume::kNoUnit when none.
  uint32_t NextSnapshotUnit();
  // Sectors per track in the low 16 bits and heads in the high 16 bits, as boot sectors keep
  // them. Needs a device.
  uint32_t GetGeometryWord() const;

  simpledisk* disk = nullptr;  // null for a processor that only calculates
  uint32_t sectorSize = 0;
  uint32_t startSector = 0;  // absolute, on disk
  uint32_t regionSectors = 1;
  uint32_t fsSectors = 1;  // every transfer is checked against it
  uint32_t freeBlocks = 0;
  uint32_t badBlocks = 0;
  uint32_t blockSectors = 1;
  uint32_t blockCount = 0;
  uint32_t flags = 0;  // bits 0-6, per file system
  uint32_t sectorsToCopy = 0;
  uint32_t sectorsWritten = 0;
  std::array<uint8_t, kLabelBytes> label{};
  std::array<uint8_t, kVolumeIdBytes> volumeId{};
  uint32_t fileCount = 0;
  uint32_t directoryCount = 1;
  uint64_t fileBytes = 0;
  std::array<uint32_t, kTrackedSectorCount> trackedSectors{};  // absolute; 0 = none
  const CancelFlag* cancelFlagGiven = nullptr;
  const CancelFlag* cancelFlag;  // never null
  ProgressCallback progress;     // never null

 private:
  void TransferSectors(int32_t op, uint64_t sector, uint64_t count, void* buffer);
  void CheckedTransfer(int32_t op, uint64_t sector, uint64_t count, void* buffer) const;
  void TransferListedBlocks(int32_t op, const uint32_t* blocks, uint32_t entries, void* buffer);
  void SettleSectorSize(uint32_t requested);
};

// Seconds since 1970, for the time stamps that format and copy write.
uint32_t CurrentTime();

// Makes what was written to the device durable; a failed flush is "Write error". Null does
// nothing.
void FlushDevice(simpledisk* device);

}  // namespace resizer
