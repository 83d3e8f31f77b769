// CreateSnapshot: the model of a volume that stays in use while it is read. The snapshot
// device reports each watched unit before its old contents are lost; the processor accounts
// that unit at once and sweeps through the rest meanwhile.

#include <algorithm>
#include <cstring>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_index.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "fsproc/ntfs/ntfs_scan.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kRecordProcessed[] = "\001Internal error: file record already processed";
const char kMftBitmapProcessed[] = "\001Internal error: MFT bitmap block already processed";
const char kBlockBitmapProcessed[] = "\001Internal error: block bitmap block already processed";

constexpr char16_t kBadName[] = u"$Bad";

// Record states: what is known of a record before and after it is accounted.
enum RecordState : uint32_t {
  kUnknown = 0,
  kAccountedFree = 1,
  kAccountedInUse = 2,
  kMarkedInUse = 3,  // its MFT bitmap bit was seen set before the record itself
};

}  // namespace

class NTFSSnapshot {
 public:
  explicit NTFSSnapshot(NTFSProcessor& p) : p_(p), index_(p) {}
  void Run();

 private:
  void Watch();
  bool ProcessSector(uint32_t sector);
  bool SweepNext();
  void ProcessRecord(uint32_t number);
  void AccountRuns(FileRecord& record);
  void ProcessMftBitmapCluster(uint32_t vcn, uint32_t lcn);
  void ProcessVolumeBitmapCluster(uint32_t vcn, uint32_t lcn);
  void Finish();

  NTFSProcessor& p_;
  NTFSIndex index_;
  StoredRunlist mftBitmapRuns_;
  StoredRunlist volumeBitmapRuns_;
  Bitmap processed_;  // records, then MFT bitmap clusters, then volume bitmap clusters
  Bitmap freeSeen_;
  uint32_t mftBitmapClusters_ = 0;
  uint32_t volumeBitmapClusters_ = 0;
  uint32_t unitSectors_ = 0;
  uint32_t sweep_ = 0;
};

void NTFSProcessor::CreateSnapshot() { NTFSSnapshot(*this).Run(); }

void NTFSSnapshot::Run() {
  p_.LoadMFT();
  p_.LoadBitmapRunlist(mftBitmapRuns_, kMftRecord, kBitmapAttribute, p_.recordCount,
                       kMftBitmapCorrupted);
  p_.LoadBitmapRunlist(volumeBitmapRuns_, kBitmapRecord, kData, p_.blockCount,
                       kBlockBitmapCorrupted);
  const uint64_t clusterBits = uint64_t{p_.ClusterBytes()} * 8;
  mftBitmapClusters_ = static_cast<uint32_t>((p_.recordCount + clusterBits - 1) / clusterBits);
  volumeBitmapClusters_ = static_cast<uint32_t>((p_.blockCount + clusterBits - 1) / clusterBits);
  Watch();
  processed_.Allocate(p_.recordCount + mftBitmapClusters_ + volumeBitmapClusters_);
  p_.mftRunlist.Sort();
  mftBitmapRuns_.Sort();
  volumeBitmapRuns_.Sort();
  p_.clusterBitmap.Allocate(p_.blockCount);
  freeSeen_.Allocate(p_.blockCount);
  p_.recordStates.Resize(p_.recordCount, kMarkedInUse);
  p_.requiredClusters.fill(0);
  p_.indexStatistics.fill(0);
  p_.directoryCount = p_.fileCount = p_.extraLinks = p_.freeRecords = p_.freeBlocks = 0;
  p_.fileBytes = 0;
  p_.middleBackup = 0;
  while (true) {
    const uint32_t unit = p_.NextSnapshotUnit();
    if (unit != snapshot_volume::kNoUnit) {
      // The device names units; everything below works in sectors of the volume.
      if (ProcessSector(unit * unitSectors_)) continue;
    }
    if (!SweepNext()) break;
  }
  Finish();
}

void NTFSSnapshot::Watch() {
  unitSectors_ = std::min(p_.recordSize, p_.blockSectors);
  const uint32_t unitCount = p_.blockCount * (p_.blockSectors / unitSectors_);
  p_.snapshotBitmap.Allocate(unitCount);
  const uint32_t factor = p_.blockSectors / unitSectors_;
  p_.mftRunlist.MarkInBitmap(p_.snapshotBitmap, factor);
  mftBitmapRuns_.MarkInBitmap(p_.snapshotBitmap, factor);
  volumeBitmapRuns_.MarkInBitmap(p_.snapshotBitmap, factor);
  p_.StartSnapshot(0, unitSectors_, unitCount, &p_.snapshotBitmap);
}

// Accounts what lies at a reported sector; false when it is none of the watched files or was
// already processed.
bool NTFSSnapshot::ProcessSector(uint32_t sector) {
  const uint32_t spc = p_.blockSectors;
  const uint32_t cluster = sector / spc;
  if (const int64_t vcn = p_.mftRunlist.ReverseLookup(cluster); vcn >= 0) {
    const uint64_t mftSector = static_cast<uint64_t>(vcn) * spc + sector % spc;
    const auto record = static_cast<uint32_t>(mftSector / p_.recordSize);
    if (record >= p_.recordCount || processed_.Test(record)) return false;
    ProcessRecord(record);
    return true;
  }
  if (const int64_t vcn = mftBitmapRuns_.ReverseLookup(cluster); vcn >= 0) {
    if (vcn >= mftBitmapClusters_) return false;
    if (processed_.Test(p_.recordCount + uint32_t(vcn))) throw Error(kMftBitmapProcessed);
    ProcessMftBitmapCluster(uint32_t(vcn), cluster);
    return true;
  }
  if (const int64_t vcn = volumeBitmapRuns_.ReverseLookup(cluster); vcn >= 0) {
    if (vcn >= volumeBitmapClusters_) return false;
    const uint32_t bit = p_.recordCount + mftBitmapClusters_ + uint32_t(vcn);
    if (processed_.Test(bit)) throw Error(kBlockBitmapProcessed);
    ProcessVolumeBitmapCluster(uint32_t(vcn), cluster);
    return true;
  }
  return false;
}

bool NTFSSnapshot::SweepNext() {
  const uint32_t total = processed_.Size();
  while (sweep_ < total && processed_.Test(sweep_)) ++sweep_;
  if (sweep_ >= total) return false;
  if (sweep_ < p_.recordCount) {
    ProcessRecord(sweep_);
    return true;
  }
  if (sweep_ < p_.recordCount + mftBitmapClusters_) {
    const uint32_t vcn = sweep_ - p_.recordCount;
    ProcessMftBitmapCluster(vcn, static_cast<uint32_t>(mftBitmapRuns_.Lookup(vcn)));
  } else {
    const uint32_t vcn = sweep_ - p_.recordCount - mftBitmapClusters_;
    ProcessVolumeBitmapCluster(vcn, static_cast<uint32_t>(volumeBitmapRuns_.Lookup(vcn)));
  }
  return true;
}

void NTFSSnapshot::ProcessRecord(uint32_t number) {
  if (processed_.Test(number)) throw Error(kRecordProcessed);
  FileRecord record(p_);
  bool inUse = false;
  try {
    record.Read(number);
    inUse = record.InUse();
  } catch (const NTFSProcessor::NoFileRecordMagic&) {
  }
  const uint64_t reference = inUse ? U64(record.Data(), kRecBaseReference) : 0;
  const uint64_t base = reference & 0xFFFFFFFFFFFF;
  if (reference != 0) {
    if (base >= p_.recordCount) throw Error(kInvalidFileReference);
    if (!processed_.Test(static_cast<uint32_t>(base))) ProcessRecord(static_cast<uint32_t>(base));
    record.Read(number);
  }
  processed_.Set(number);
  const uint32_t state = p_.recordStates.Get(number);
  const bool bitmapSeen = processed_.Test(p_.recordCount + number / (p_.ClusterBytes() * 8));
  if (bitmapSeen && inUse != (state == kMarkedInUse)) throw Error(kMftBitmapCorrupted);
  p_.recordStates.Set(number, inUse ? kAccountedInUse : kAccountedFree);
  if (!inUse) {
    ++p_.freeRecords;
    return;
  }
  if (base == 0) NTFSScan::AccountBaseRecord(p_, index_, number, false, nullptr, record);
  record.Read(number);
  AccountRuns(record);
}

void NTFSSnapshot::AccountRuns(FileRecord& record) {
  const uint32_t number = record.Number();
  uint8_t* a = record.Atributes();
  for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
    if (!AttributeIsNonResident(a)) continue;
    const uint32_t type = U32(a, kAttrType);
    const uint64_t lowest = U64(a, kAttrLowestVcn);
    if (lowest == 0 && !NTFSScan::UnitRebuildable(a, p_.blockSectors)) {
      p_.flags |= kNTFSUnrebuildableUnit;
    }
    CountingRunlist runs(a, p_.blockCount);
    resizer::Run run;
    while (runs.Next(run)) {
      if (run.lcn == kSparseRun) continue;
      const auto first = static_cast<uint32_t>(run.lcn);
      const auto end = static_cast<uint32_t>(run.lcn + run.length);
      if (Bitmap::CountSetBits(p_.clusterBitmap.Words(), first, end) != 0 ||
          Bitmap::CountSetBits(freeSeen_.Words(), first, end) != 0) {
        throw Error(kRunlistCorrupted);
      }
      p_.clusterBitmap.SetRange(first, end, true);
    }
    if (runs.Vcn() - lowest != U64(a, kAttrHighestVcn) - lowest + 1) {
      throw Error(kFileRecordCorrupted);
    }
    const bool unnamed = AttributeNameLength(a) == 0;
    const bool log = number == kLogFileRecord && type == kData && unnamed;
    const bool bad = number == kBadClusRecord && type == kData && NameEquals(a, kBadName, 4);
    const bool rebuilt = (number == kMftRecord && type == kBitmapAttribute) ||
                         (number == kBitmapRecord && type == kData && unnamed) || log || bad;
    if (log) p_.logClusters += runs.ReqBlocks(0);
    if (bad) p_.badBlocks += runs.ReqBlocks(0);
    if (rebuilt) continue;
    for (uint32_t i = 0; i < 8; ++i) p_.requiredClusters[i] += runs.ReqBlocks(i);
  }
}

void NTFSSnapshot::ProcessMftBitmapCluster(uint32_t vcn, uint32_t lcn) {
  processed_.Set(p_.recordCount + vcn);
  const uint32_t spc = p_.blockSectors;
  AlignedSectors cluster(kSector, p_.ClusterBytes());
  p_.ReadSectors(lcn * spc, spc, cluster.data());
  const uint32_t bits = p_.ClusterBytes() * 8;
  const uint32_t first = vcn * bits;
  const uint32_t end = std::min<uint64_t>(uint64_t{first} + bits, p_.recordCount);
  for (uint32_t record = first; record < end; ++record) {
    const uint32_t local = record - first;
    const bool set = (cluster.data()[local / 8] >> (local % 8) & 1) != 0;
    const uint32_t state = p_.recordStates.Get(record);
    if (processed_.Test(record)) {
      if (set != (state == kAccountedInUse)) throw Error(kMftBitmapCorrupted);
    } else {
      p_.recordStates.Set(record, set ? kMarkedInUse : kUnknown);
    }
  }
}

void NTFSSnapshot::ProcessVolumeBitmapCluster(uint32_t vcn, uint32_t lcn) {
  processed_.Set(p_.recordCount + mftBitmapClusters_ + vcn);
  const uint32_t spc = p_.blockSectors;
  AlignedSectors cluster(kSector, p_.ClusterBytes());
  p_.ReadSectors(lcn * spc, spc, cluster.data());
  const uint32_t bits = p_.ClusterBytes() * 8;
  const uint32_t first = vcn * bits;
  const uint32_t end = std::min<uint64_t>(uint64_t{first} + bits, p_.blockCount);
  for (uint32_t c = first; c < end; ++c) {
    const uint32_t local = c - first;
    if (cluster.data()[local / 8] >> (local % 8) & 1) continue;
    if (p_.clusterBitmap.Test(c)) throw Error(kBlockBitmapCorrupted);
    freeSeen_.Set(c);
    ++p_.freeBlocks;
  }
}

// Clusters neither referenced nor free were lost by the volume bitmap, except the middle one
// that holds an old-style backup boot sector.
void NTFSSnapshot::Finish() {
  const uint32_t middle = p_.blockCount / 2;
  if (!p_.clusterBitmap.Test(middle) && !freeSeen_.Test(middle)) {
    p_.middleBackup = 1;
    freeSeen_.Set(middle);
  }
  const uint32_t* used = p_.clusterBitmap.Words();
  const uint32_t* free = freeSeen_.Words();
  for (uint32_t w = 0; w < p_.clusterBitmap.WordCount(); ++w) {
    const uint32_t valid = w + 1 < p_.clusterBitmap.WordCount() || p_.blockCount % 32 == 0
                               ? ~0u
                               : (1u << (p_.blockCount % 32)) - 1;
    if (~(used[w] | free[w]) & valid) {
      p_.flags |= kNTFSLostClusters;
      break;
    }
  }
}

}  // namespace resizer
