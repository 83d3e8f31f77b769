#include "fsproc/ntfs/ntfs_scan.h"

#include <algorithm>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

constexpr uint32_t kBatchBytes = 256 * 1024;

// Reads records [first, first + count) into buffer through the MFT runlist.
void ReadRecords(NTFSProcessor& p, uint32_t first, uint32_t count, uint8_t* buffer) {
  const uint32_t spc = p.blockSectors;
  uint64_t sector = uint64_t{first} * p.recordSize;
  uint64_t remaining = uint64_t{count} * p.recordSize;
  while (remaining) {
    uint64_t left = 0;
    const int64_t lcn = p.mftRunlist.Lookup(sector / spc, &left);
    if (lcn < 0) throw Error(kInvalidFileReference);
    const uint64_t within = sector % spc;
    const auto n = static_cast<uint32_t>(std::min(remaining, left * spc - within));
    p.ReadSectors(static_cast<uint32_t>(lcn * spc + within), n, buffer);
    buffer += uint64_t{n} * kSector;
    sector += n;
    remaining -= n;
  }
}

}  // namespace

NTFSScan::NTFSScan(NTFSProcessor& processor) : processor_(processor), index_(processor) {}

bool NTFSScan::UnitRebuildable(const uint8_t* attribute, uint32_t sectorsPerCluster) {
  const uint32_t method = U16(attribute, kAttrFlags) & kAttrCompressionMask;
  if (method == 0) return true;
  const uint32_t shift = U8(attribute, kAttrUnitShift);
  if (method != 1 || shift > 7) return false;
  const uint32_t unitSectors = sectorsPerCluster << shift;
  return unitSectors >= 16 && unitSectors <= 128;
}

void NTFSScan::Run() {
  NTFSProcessor& p = processor_;
  p.freeRecords = 0;
  p.fileCount = 0;
  p.directoryCount = 0;
  p.extraLinks = 0;
  p.fileBytes = 0;
  p.indexStatistics.fill(0);
  p.middleBackup = 0;
  referenced_.Allocate(p.blockCount);
  const uint32_t recordBytes = p.recordSize * kSector;
  const uint32_t perBatch = std::max<uint32_t>(1, kBatchBytes / recordBytes);
  AlignedSectors batch(kSector, size_t{perBatch} * recordBytes);
  FileRecord record(p);
  for (uint32_t first = 0; first < p.recordCount; first += perBatch) {
    const uint32_t count = std::min(perBatch, p.recordCount - first);
    ReadRecords(p, first, count, batch.data());
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t number = first + i;
      const uint8_t* image = batch.data() + size_t{i} * recordBytes;
      try {
        record.Read(number, image);
      } catch (const NTFSProcessor::NoFileRecordMagic&) {
        if (p.mftBitmap.Test(number)) throw;
        ++p.freeRecords;
        continue;
      }
      ScanRecord(record, number, image);
    }
  }
  CompareBitmaps();
  index_.FlushDeferred();
}

void NTFSScan::ScanRecord(FileRecord& record, uint32_t number, const uint8_t* image) {
  NTFSProcessor& p = processor_;
  const bool marked = p.mftBitmap.Test(number);
  if (!record.InUse()) {
    if (marked) throw Error(kMftBitmapCorrupted);
    ++p.freeRecords;
    return;
  }
  if (!marked) throw Error(kMftBitmapCorrupted);
  // An extension record of the MFT names record 0: only a zero reference marks a base record.
  const uint64_t reference = U64(record.Data(), kRecBaseReference);
  const uint64_t base = reference & 0xFFFFFFFFFFFF;
  if (reference != 0) {
    if (base >> 32 || base >= p.recordCount || !p.mftBitmap.Test(uint32_t(base))) {
      throw Error(kInvalidFileReference);
    }
  } else {
    // The enumerator reads its own copy from the batch, so this record stays valid.
    AccountBaseRecord(p, index_, number, !p.storedParametersGiven, image, record);
  }
  if (NeedsRewrite(record)) {
    DecodeRuns(record);
  } else {
    p.recordsToUpdate.Clear(number);
  }
}

bool NTFSScan::NeedsRewrite(FileRecord& record) {
  const uint32_t number = record.Number();
  bool rewritten = false;
  const uint8_t* a = record.Atributes();
  for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
    const uint32_t type = U32(a, kAttrType);
    rewritten |= AttributeIsNonResident(a) || type == kIndexRoot ||
                 (type == kAttributeList && AttributeNameLength(a) == 0) ||
                 ((number == kLogFileRecord || number == kBitmapRecord) && type == kFileName);
  }
  return rewritten;
}

void NTFSScan::AccountBaseRecord(NTFSProcessor& p, NTFSIndex& index, uint32_t number,
                                 bool readIndexBlocks, const uint8_t* image,
                                 const FileRecord& loaded) {
  AttributeEnumerator file(p);
  file.Open(number, image);
  p.indexStatistics[6] += file.ListSectors();
  uint32_t names = 0;
  file.EnumAttrs(kFileName, [&](uint8_t* a) {
    if (AttributeIsNonResident(a)) throw Error(kFileRecordCorrupted);
    uint32_t length = 0;
    const uint8_t* value = ResidentValue(a, &length);
    if (length <= 65 || length < 66u + 2u * U8(value, kNameLength)) {
      throw Error(kFileRecordCorrupted);
    }
    const uint64_t parent = U64(value, kNameParent) & 0xFFFFFFFFFFFF;
    if (parent >> 32 || parent >= p.recordCount) throw Error(kInvalidFileReference);
    if ((parent == kRootRecord || parent >= kSystemRecords) &&
        U8(value, kNameNamespace) != kNamespaceDos) {
      ++names;
    }
  });
  const bool directory = loaded.IsDirectory();
  if (directory && (number == kRootRecord || number >= kSystemRecords)) ++p.directoryCount;
  if (!directory && number >= kSystemRecords && names >= 1) {
    ++p.fileCount;
    p.extraLinks += names - 1;
    if (const uint8_t* data = file.Find(kData)) {
      if (!AttributeIsNonResident(data)) {
        p.fileBytes += U32(data, kAttrValueLength);
      } else if (U64(data, kAttrLowestVcn) == 0) {
        p.fileBytes += U64(data, kAttrDataSize);
      }
    }
  }
  // Checking an index may load other extension records: work on copies of the roots.
  std::vector<std::vector<uint8_t>> roots;
  file.EnumAttrs(kIndexRoot, [&](uint8_t* a) { roots.emplace_back(a, a + U32(a, kAttrLength)); });
  for (const auto& root : roots) index.Check(file, root.data(), readIndexBlocks);
}

void NTFSScan::DecodeRuns(FileRecord& record) {
  NTFSProcessor& p = processor_;
  const uint8_t* a = record.Atributes();
  for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
    if (!AttributeIsNonResident(a)) continue;
    const uint64_t lowest = U64(a, kAttrLowestVcn);
    if (lowest == 0 && !UnitRebuildable(a, p.blockSectors)) p.flags |= kNTFSUnrebuildableUnit;
    CountingRunlist runs(a, p.blockCount);
    resizer::Run run;
    while (runs.Next(run)) {
      if (run.lcn == kSparseRun) continue;
      const auto first = static_cast<uint32_t>(run.lcn);
      const auto end = static_cast<uint32_t>(run.lcn + run.length);
      if (Bitmap::CountSetBits(referenced_.Words(), first, end) != 0) {
        throw Error(kRunlistCorrupted);
      }
      referenced_.SetRange(first, end, true);
    }
    if (runs.Vcn() - lowest != U64(a, kAttrHighestVcn) - lowest + 1) {
      throw Error(kRunlistCorrupted);
    }
    for (uint32_t i = 0; i < 8; ++i) p.requiredClusters[i] += runs.ReqBlocks(i);
  }
}

void NTFSScan::CompareBitmaps() {
  NTFSProcessor& p = processor_;
  uint32_t* used = p.clusterBitmap.Words();
  const uint32_t* referenced = referenced_.Words();
  const uint32_t middle = p.blockCount / 2;
  for (uint32_t w = 0; w < referenced_.WordCount(); ++w) {
    if (referenced[w] & ~used[w]) throw Error(kBlockBitmapCorrupted);
    uint32_t lost = used[w] & ~referenced[w];
    if (!lost) continue;
    used[w] &= ~lost;
    if (middle / 32 == w && (lost >> (middle % 32) & 1)) {
      p.middleBackup = 1;
      lost &= ~(1u << (middle % 32));
    }
    if (lost) p.flags |= kNTFSLostClusters;
  }
}

}  // namespace resizer
