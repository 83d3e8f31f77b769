// The boot sector check and the loading of the MFT and the small system files.

#include <algorithm>
#include <cstring>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

bool IsClusterSize(uint32_t sectors) {
  return sectors != 0 && sectors <= 128 && (sectors & (sectors - 1)) == 0;
}

[[noreturn]] void RecordCorrupted() { throw Error(kFileRecordCorrupted); }

// The unnamed, non-resident, uncompressed, not sparse $DATA of a record, or "File record
// corrupted".
const uint8_t* PlainData(FileRecord& record) {
  const uint8_t* data = record.FindAttr(kData);
  if (!data || !AttributeIsNonResident(data)) RecordCorrupted();
  if (U16(data, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) RecordCorrupted();
  return data;
}

Run FirstRun(const uint8_t* attribute, uint32_t clusterCount) {
  RunlistReader reader(attribute, clusterCount);
  Run run;
  if (!reader.Next(run) || run.lcn == kSparseRun) RecordCorrupted();
  return run;
}

}  // namespace

uint32_t NTFSProcessor::DecodeClustersPerRecord(int8_t value, uint32_t sectorsPerCluster) {
  if (value >= -16 && value <= -9) return 1u << (-value - 9);
  if (value > 0) {
    const uint32_t sectors = uint32_t(value) * sectorsPerCluster;
    if (IsClusterSize(sectors)) return sectors;
  }
  throw InvalidFileSystem();
}

int8_t NTFSProcessor::EncodeClustersPerRecord(uint32_t sectors, uint32_t sectorsPerCluster) {
  if (sectors < sectorsPerCluster) {
    int8_t log = 0;
    while ((512u << log) < sectors * 512) ++log;
    return static_cast<int8_t>(-(9 + log));
  }
  return static_cast<int8_t>(sectors / sectorsPerCluster);
}

void NTFSProcessor::ReadSuperblock() {
  if (sectorSize != kSector) throw InvalidFileSystem();
  AlignedSectors sector(kSector, kSector);
  ReadSectors(0, 1, sector.data());
  const uint8_t* b = sector.data();
  const uint32_t spc = U8(b, kBootSectorsPerCluster);
  const uint64_t total = U64(b, kBootTotalSectors);
  const uint64_t mft = U64(b, kBootMftLcn);
  const uint64_t mirror = U64(b, kBootMirrorLcn);
  if (U16(b, 510) != 0xAA55 || std::memcmp(b + 3, "NTFS    ", 8) != 0 || U16(b, 0x0B) != 512 ||
      !IsClusterSize(spc) || total >> 32 || mft >> 32 || mirror >> 32 || mft == 0 || mirror == 0 ||
      mft == mirror) {
    throw InvalidFileSystem();
  }
  const uint32_t clusters = static_cast<uint32_t>(total / spc);
  const uint32_t record =
      DecodeClustersPerRecord(static_cast<int8_t>(b[kBootClustersPerRecord]), spc);
  DecodeClustersPerRecord(static_cast<int8_t>(b[kBootClustersPerIndexBlock]), spc);
  if (mft >= clusters || (record - 1) / spc >= clusters - mft || mirror >= clusters) {
    throw InvalidFileSystem();
  }
  if (uint64_t{clusters} * spc > fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  blockSectors = spc;
  blockCount = clusters;
  recordSize = record;
  mftStart = static_cast<uint32_t>(mft);
  mirrorStart = static_cast<uint32_t>(mirror);
  hiddenSectors = U32(b, kBootHiddenSectors);
  std::memcpy(volumeId.data(), b + kBootSerialNumber, 8);
}

uint32_t NTFSProcessor::MftClusters() const {
  return (recordCount * recordSize + blockSectors - 1) / blockSectors;
}

void NTFSProcessor::LoadMFT() {
  mftRunlist.Clear();
  recordCount = 0;
  // Record 0 comes straight from the MFT start: the runlist that maps it is inside it.
  AlignedSectors first(kSector, size_t{recordSize} * kSector);
  if (uint64_t{mftStart} * blockSectors + recordSize > fsSectors) RecordCorrupted();
  ReadSectors(mftStart * blockSectors, recordSize, first.data());
  FileRecord record(*this);
  record.Read(0, first.data());
  if (!record.InUse() || U64(record.Data(), kRecBaseReference) != 0) RecordCorrupted();
  const uint8_t* data = PlainData(record);
  if (U64(data, kAttrLowestVcn) != 0) RecordCorrupted();
  const uint64_t size = U64(data, kAttrDataSize);
  const uint32_t recordBytes = recordSize * kSector;
  if (size % recordBytes != 0 || size / recordBytes <= 15 || size / recordBytes >> 32) {
    RecordCorrupted();
  }
  const Run firstRun = FirstRun(data, blockCount);
  if (firstRun.lcn != mftStart) RecordCorrupted();
  firstRunRecords =
      static_cast<uint32_t>(std::min<uint64_t>(16, firstRun.length * blockSectors / recordSize));
  if (firstRunRecords == 0) RecordCorrupted();

  const auto addRuns = [&](const uint8_t* extent) {
    if (!AttributeIsNonResident(extent)) RecordCorrupted();
    if (U64(extent, kAttrLowestVcn) != mftRunlist.EndVcn()) RecordCorrupted();
    RunlistReader reader(extent, blockCount);
    Run run;
    while (reader.Next(run)) {
      if (run.lcn == kSparseRun) throw Error(kRunlistCorrupted);
      mftRunlist.Add(reader.Vcn() - run.length, run.lcn, run.length);
    }
  };
  addRuns(data);
  // Extents beyond the first are named by the attribute list; their records lie in the runs
  // already known, so the count must be set for the enumerator to read them.
  recordCount = static_cast<uint32_t>(size / recordBytes);
  if (record.FindAttr(kAttributeList)) {
    AttributeEnumerator extents(*this);
    extents.Open(0);
    extents.EnumAttrs(kData, [&](uint8_t* extent) {
      if (AttributeNameLength(extent) != 0 || U64(extent, kAttrLowestVcn) == 0) return;
      addRuns(extent);
    });
  }
  if (mftRunlist.EndVcn() * blockSectors < uint64_t{recordCount} * recordSize) RecordCorrupted();
  LoadMirror();
  LoadBootRegion();
  LoadLabel();
}

void NTFSProcessor::LoadMirror() {
  FileRecord record(*this);
  record.Read(kMirrorRecord);
  const uint8_t* data = PlainData(record);
  const uint64_t size = U64(data, kAttrDataSize);
  const uint32_t recordBytes = recordSize * kSector;
  if (size % recordBytes != 0 || size / recordBytes == 0 || size / recordBytes > recordCount) {
    RecordCorrupted();
  }
  mirrorCount = static_cast<uint32_t>(size / recordBytes);
  const Run run = FirstRun(data, blockCount);
  if (run.lcn != mirrorStart || run.length * blockSectors < uint64_t{mirrorCount} * recordSize) {
    RecordCorrupted();
  }
}

void NTFSProcessor::LoadBootRegion() {
  FileRecord record(*this);
  record.Read(kBootRecord);
  const uint8_t* data = PlainData(record);
  const uint64_t size = U64(data, kAttrDataSize);
  if (size < kSector) RecordCorrupted();
  const Run run = FirstRun(data, blockCount);
  if (run.lcn != 0) RecordCorrupted();
  bootClusters = static_cast<uint32_t>(
      std::min<uint64_t>(run.length, (size + ClusterBytes() - 1) / ClusterBytes()));
}

void NTFSProcessor::LoadLabel() {
  FileRecord record(*this);
  record.Read(kVolumeRecord);
  label.fill(0);
  const uint8_t* name = record.FindAttr(kVolumeName);
  if (!name || AttributeIsNonResident(name)) return;
  uint32_t length = 0;
  const uint8_t* value = ResidentValue(name, &length);
  std::memcpy(label.data(), value, std::min<uint32_t>(length, kLabelBytes));
}

}  // namespace resizer
