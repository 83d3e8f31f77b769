#pragma once
// The partition interface: the one entrance to the file-system processors. A caller names what it
// wants as a flag word and hands over its records; ProcessPartition opens or describes the source,
// creates the target and calls the processors' operations in a fixed order. Each call creates and
// deletes its own processors, so nothing persists between calls; what a caller keeps is in its
// records. Calls run on the caller's thread; only copies start a write-behind worker, which ends
// before the call returns.
//
// Most entry points return null or the message of the failure, under the memory guard. The four
// marked "throws" let resizer::Error reach their callers, which guard them.

#include <cstdint>
#include <memory>

#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/partition_parameters.h"

class snapshot_volume;

namespace resizer {

class Bitmap;
class NumberArray;

// The flag word of ProcessPartition.
enum PartitionFlags : uint32_t {
  kQuickStatistics = 0x1,  // mode bit 0 of ReadControlStructures
  kBitmapForImage = 0x2,   // mode bit 1: leave swap and hibernation files out
  kSourceIsImage = 0x4,    // mode bit 2: the source is an image stream
  kModeMask = 0x7,
  kOpenSource = 0x100,      // open the file system in the source region
  kLoadSource = 0x200,      // ReadControlStructures
  kSnapshotSource = 0x400,  // CreateSnapshot on the opened source
  kDescribeSource = 0x800,  // the source's stored record instead of the disk (SetParameters)
  kWriteLabel = 0x1000,     // the format record's label into the source
  kCreateTarget = 0x2000,   // the target processor of the format record's type, its layout
  kFormatTarget = 0x4000,
  kCopyToTarget = 0x8000,        // Resize on the target
  kMergeSources = 0x10000,       // merge the second source into the first
  kBindAndUpdateBoot = 0x20000,  // bind the stored-record processor, UpdateBootData at the end
  kFillBitmap = 0x40000,         // the caller's bitmap and region bounds from the source
};

// Queries: open (and load) the file system of the partition record and store what was found in
// it. On failure the record keeps the message in errorMessage with probe and loaded cleared; a
// cancel leaves the record as it was.
ErrorText GetPartitionParameters(PartitionParameters& partition);
ErrorText ScanPartitionParameters(PartitionParameters& partition);
ErrorText LoadPartitionParameters(PartitionParameters& partition);
// A query through a snapshot of the partition taken on snapshot: a full load when the volume can
// be read in place, else the file system prepares the snapshot instead. The record keeps its own
// place and receives the snapshot's stamp.
ErrorText GetPartitionParametersOnSnapshot(PartitionParameters& partition,
                                           snapshot_volume* snapshot);

// Layouts, format, copy, label and merge. changed (may be null) is cleared first and set to 1
// when a failing label change or overlapping copy has already written the partition.
ErrorText CalculateFormatParameters(PartitionParameters& target, FormatParameters& format);
ErrorText CalculateCopyParameters(PartitionParameters& target, PartitionParameters& source,
                                  FormatParameters& format);
ErrorText FormatPartition(PartitionParameters& target, FormatParameters& format);
ErrorText CopyPartition(PartitionParameters& target, PartitionParameters& source,
                        FormatParameters& format, uint8_t* changed);
ErrorText SetPartitionVolumeLabel(PartitionParameters& partition, FormatParameters& format,
                                  uint8_t* changed);
ErrorText CalculateMergeParameters(PartitionParameters& target, PartitionParameters& first,
                                   PartitionParameters& second, FormatParameters& format);
ErrorText MergePartitions(PartitionParameters& target, PartitionParameters& first,
                          PartitionParameters& second, FormatParameters& format, uint8_t* changed);

// Throws. A processor made from the stored record, bound to its disk, rewrites the boot data.
void UpdatePartitionBootData(PartitionParameters& partition, FormatParameters& format);
// Throws. partition's disk is an image partition stream; fills partition.
void LoadImagePartitionParameters(PartitionParameters& partition);
// Throws. source's disk is an image partition stream; creates format.fsType in target and copies.
void RestorePartitionFromImage(PartitionParameters& target, PartitionParameters& source,
                               FormatParameters& format);
// Throws. partition's disk is a snapshot device showing the partition as a whole device; fills
// the used-block bitmap and the region bounds. leaveOutSwap asks for the image mode (bit 0x2).
void GetPartitionBitmap(PartitionParameters& partition, NumberArray& bounds, Bitmap& used,
                        bool leaveOutSwap);

// The driver. format, second, target, changed, bounds and bitmap may be null where the flag
// word does not need them.
void ProcessPartition(uint32_t flags, FormatParameters* format, PartitionParameters* source,
                      PartitionParameters* second, PartitionParameters* target, uint8_t* changed,
                      NumberArray* bounds, Bitmap* bitmap);
// The driver under the memory guard, with the label retry; null or the message.
ErrorText ProcessPartitionSafe(uint32_t flags, FormatParameters* format,
                               PartitionParameters* source, PartitionParameters* second,
                               PartitionParameters* target, uint8_t* changed);
// Runs a query into a working copy and stores it back into partition.
ErrorText QueryPartition(uint32_t flags, PartitionParameters& partition);
// A query through a snapshot device; stamp receives the snapshot's stamp.
ErrorText OpenSnapshotPartition(PartitionParameters& partition, PartitionParameters& target,
                                snapshot_volume* snapshot, uint64_t* stamp);
// The working source of a call, or null when the flag word opens none.
std::unique_ptr<FSProcessor> OpenSourceProcessor(uint32_t flags, PartitionParameters& source,
                                                 PartitionParameters* target,
                                                 const FormatParameters* format);
std::unique_ptr<FSProcessor> CreateAndReadSuperblock(const PartitionParameters& record,
                                                     uint32_t type);
std::unique_ptr<FSProcessor> ProbeFileSystem(const PartitionParameters& record, uint32_t hint);

}  // namespace resizer
