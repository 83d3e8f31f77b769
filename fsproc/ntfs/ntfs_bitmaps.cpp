// Bitmap attributes (the volume bitmap, the MFT bitmap, index bitmaps) read into memory.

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

const char kZeroCount[] = "\001Internal error: zero count in LoadBitmapRunlist";

// Reads the first bytes of a non-resident attribute's clusters into out; false when its runs
// are sparse or too short.
bool ReadNonResident(NTFSProcessor& processor, const uint8_t* attribute, uint8_t* out,
                     uint64_t bytes) {
  const uint32_t spc = processor.blockSectors;
  const uint64_t sectors = (bytes + kSector - 1) / kSector;
  // Pieces of at most 4 MiB keep the buffer small on large volumes.
  constexpr uint64_t kPieceSectors = 8192;
  AlignedSectors buffer(kSector, std::min(sectors, kPieceSectors) * kSector);
  RunlistReader reader(attribute, processor.blockCount);
  uint64_t done = 0;
  Run run;
  while (done < sectors && reader.Next(run)) {
    if (run.lcn == kSparseRun) return false;
    uint64_t runSectors = std::min<uint64_t>(run.length * spc, sectors - done);
    uint64_t at = static_cast<uint64_t>(run.lcn) * spc;
    while (runSectors) {
      const uint64_t count = std::min(runSectors, kPieceSectors);
      processor.ReadSectors(static_cast<uint32_t>(at), static_cast<uint32_t>(count), buffer.data());
      const uint64_t offset = done * kSector;
      std::memcpy(out + offset, buffer.data(), std::min(count * kSector, bytes - offset));
      done += count;
      at += count;
      runSectors -= count;
    }
  }
  return done >= sectors;
}

}  // namespace

void NTFSProcessor::LoadAttributeBitmap(Bitmap& bitmap, uint32_t bits, bool residentAllowed,
                                        const uint8_t* attribute, ErrorText error) {
  const uint64_t bytes = (uint64_t{bits} + 7) / 8;
  if (!attribute) throw Error(error);
  const uint64_t storageBits = (uint64_t{bits} + 4095) / 4096 * 4096;
  bitmap.Allocate(static_cast<uint32_t>(std::min<uint64_t>(storageBits, 0xFFFFF000u)));
  auto* out = reinterpret_cast<uint8_t*>(bitmap.Words());
  if (!AttributeIsNonResident(attribute)) {
    uint32_t length = 0;
    const uint8_t* value = ResidentValue(attribute, &length);
    if (!residentAllowed || length < bytes) throw Error(error);
    std::memcpy(out, value, bytes);
  } else {
    if (U16(attribute, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) throw Error(error);
    if (U64(attribute, kAttrDataSize) < bytes) throw Error(error);
    try {
      if (!ReadNonResident(*this, attribute, out, bytes)) throw Error(error);
    } catch (const Error& e) {
      if (e.Code() == ErrorCode(kRunlistCorrupted)) throw Error(error);
      throw;
    }
  }
  bitmap.Shrink(bits);
}

void NTFSProcessor::LoadBitmapRunlist(StoredRunlist& runlist, uint32_t record, uint32_t type,
                                      uint32_t bits, ErrorText error) {
  if (bits == 0) throw Error(kZeroCount);
  runlist.Clear();
  AttributeEnumerator attributes(*this);
  attributes.Open(record);
  bool any = false;
  attributes.EnumAttrs(type, [&](uint8_t* extent) {
    if (AttributeNameLength(extent) != 0) return;
    if (!AttributeIsNonResident(extent)) throw Error(error);
    if (U64(extent, kAttrLowestVcn) != runlist.EndVcn()) throw Error(error);
    RunlistReader reader(extent, blockCount);
    Run run;
    while (reader.Next(run)) {
      if (run.lcn == kSparseRun) throw Error(error);
      runlist.Add(reader.Vcn() - run.length, run.lcn, run.length);
    }
    any = true;
  });
  const uint64_t sectorsNeeded = ((uint64_t{bits} + 7) / 8 + kSector - 1) / kSector;
  if (!any || runlist.EndVcn() * blockSectors < sectorsNeeded) throw Error(error);
}

}  // namespace resizer
