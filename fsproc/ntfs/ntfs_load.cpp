// ReadControlStructures: the volume bitmap, the MFT bitmap, the counters (by a full scan or
// from a stored record) and the system files a copy rebuilds.

#include <algorithm>
#include <cstring>

#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "fsproc/ntfs/ntfs_scan.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kMiscalculated[] = "\001Internal error: ReqBlocks miscalculated";
const char kBackupNotMarked[] = "\001Internal error: backup boot sector is not marked as used";

constexpr char16_t kBadName[] = u"$Bad";

}  // namespace

void NTFSProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  const bool quick = (mode & 1) != 0;
  LoadMFT();
  {
    AttributeEnumerator bitmapFile(*this);
    bitmapFile.Open(kBitmapRecord);
    LoadAttributeBitmap(clusterBitmap, blockCount, false, bitmapFile.Find(kData),
                        kBlockBitmapCorrupted);
  }
  freeBlocks = blockCount - Bitmap::CountSetBits(clusterBitmap.Words(), 0, blockCount);
  requiredClusters.fill(0);
  storedParametersGiven = stored != nullptr;
  bool storedCounters = false;
  if (quick) {
    requiredClusters.fill(blockCount - freeBlocks);
  } else {
    {
      AttributeEnumerator mft(*this);
      mft.Open(kMftRecord);
      LoadAttributeBitmap(mftBitmap, recordCount, true, mft.Find(kBitmapAttribute),
                          kMftBitmapCorrupted);
    }
    for (uint32_t i = 0; i < kSystemRecords; ++i) {
      if (!mftBitmap.Test(i)) throw Error(kMftBitmapCorrupted);
    }
    recordsToUpdate.Assign(mftBitmap);
    if (!stored || (stored->flags & kNTFSLostClusters)) {
      NTFSScan(*this).Run();
    } else {
      TakeStoredParameters(*stored);
      storedCounters = true;
    }
  }
  SubtractRebuiltAttributes(quick);
  if (storedCounters) {
    for (uint32_t i = 0; i < 8; ++i) requiredClusters[i] = stored->fsData[i];
  }
  if (!quick && Bitmap::CountSetBits(clusterBitmap.Words(), 0, blockCount) != requiredClusters[0]) {
    throw Error(kMiscalculated);
  }
  if (mode & 2) ExcludePagingFiles();
}

void NTFSProcessor::TakeStoredParameters(const PartitionParameters& stored) {
  directoryCount = stored.directoryCount;
  fileCount = stored.fileCount;
  extraLinks = stored.unixCounts[0];
  fileBytes = stored.fileBytes;
  badBlocks = stored.badBlocks;
  freeRecords = stored.fsWordC;
  for (uint32_t i = 0; i < indexStatistics.size(); ++i) indexStatistics[i] = stored.fsData[8 + i];
  if (stored.fsData[15] & 0xFF) {
    const uint32_t middle = blockCount / 2;
    if (!clusterBitmap.Test(middle)) throw Error(kBackupNotMarked);
    clusterBitmap.Clear(middle);
    middleBackup = 1;
  }
}

// The MFT bitmap, the log, the volume bitmap and the bad-cluster stream are rebuilt by a copy:
// their clusters count neither as file data nor as used.
void NTFSProcessor::SubtractRebuiltAttributes(bool quick) {
  struct Rebuilt {
    uint32_t record;
    uint32_t type;
    const char16_t* name;
    uint32_t nameLength;
  };
  const Rebuilt rebuilt[] = {{kMftRecord, kBitmapAttribute, nullptr, 0},
                             {kLogFileRecord, kData, nullptr, 0},
                             {kBitmapRecord, kData, nullptr, 0},
                             {kBadClusRecord, kData, kBadName, 4}};
  for (const Rebuilt& r : rebuilt) {
    AttributeEnumerator attributes(*this);
    attributes.Open(r.record);
    std::array<uint32_t, 8> counts{};
    bool nonResident = false;
    attributes.EnumAttrs(r.type, [&](uint8_t* extent) {
      if (!NameEquals(extent, r.name, r.nameLength)) return;
      if (!AttributeIsNonResident(extent)) {
        if (nonResident) throw Error(kFileRecordCorrupted);
        return;
      }
      nonResident = true;
      CountingRunlist runs(extent, blockCount);
      Run run;
      while (runs.Next(run)) {
        if (!quick && run.lcn != kSparseRun) {
          clusterBitmap.SetRange(static_cast<uint32_t>(run.lcn),
                                 static_cast<uint32_t>(run.lcn + run.length), false);
        }
      }
      for (uint32_t i = 0; i < 8; ++i) counts[i] += runs.ReqBlocks(i);
    });
    for (uint32_t i = 0; i < 8; ++i) requiredClusters[i] -= counts[i];
    if (r.record == kLogFileRecord) logClusters = counts[0];
    if (r.record == kBadClusRecord) badBlocks = counts[0];
  }
}

}  // namespace resizer
