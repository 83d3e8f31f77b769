// Compressed and sparse values, never written: compressed ones read one compression unit at a
// time, sparse ones run by run.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_lznt1_unit.h"

namespace ntfs {

using namespace fields;

namespace {

// Extents at or past this VCN cannot hold a unit this reader addresses.
constexpr uint64_t kVcnLimit = uint64_t{1} << 32;
// Units of more clusters than this are not made by any writer of the format.
constexpr uint8_t kMaxUnitShift = 16;

}  // namespace

uint64_t CompressedAttribute::SectorOf(uint64_t) { throw fe_not_supported; }
uint32_t CompressedAttribute::Write(uint64_t, uint32_t, const void*) { throw fe_write_protected; }
uint64_t CompressedAttribute::SetSize(uint64_t, bool) { throw fe_write_protected; }

uint32_t CompressedAttribute::Read(uint64_t offset, uint32_t length, void* destination) {
  if (length == 0 || !destination) return 0;
  const uint8_t* first = First()->GetHeader();
  const uint8_t shift = first[kAttrUnitShift];
  // A sparse value may still name a unit size, but its stored clusters hold plain data: a unit
  // that starts with a hole can have data further on, which a unit-wise read would lose.
  if (shift == 0 || (U16(first, kAttrFlags) & kCompressionMethod) == 0) {
    return NonresAttribute::Read(offset, length, destination);
  }
  if (shift > kMaxUnitShift) throw fe_corrupted;
  const uint32_t unit_clusters = 1u << shift;
  auto* out = static_cast<uint8_t*>(destination);
  NonresAttribute* extent = this;
  uint32_t done = 0;
  while (done < length && extent) {
    const uint64_t vcn = (offset + done) / volume_.cluster_size;
    if (vcn > extent->HighestVcn()) {
      extent = extent->ExtentOf(vcn);
      continue;
    }
    auto* unit_reader = dynamic_cast<CompressedAttribute*>(extent);
    if (!unit_reader) throw fe_corrupted;
    const uint32_t count =
        unit_reader->ReadUnit(offset + done, length - done, out + done, unit_clusters);
    if (count == 0) break;
    done += count;
  }
  ZeroPastInitialized(offset, done, out);
  return done;
}

uint32_t CompressedAttribute::ReadUnit(uint64_t offset, uint32_t length, uint8_t* destination,
                                       uint32_t unit_clusters) {
  const uint32_t cluster_size = volume_.cluster_size;
  const uint64_t unit_vcn = offset / cluster_size / unit_clusters * unit_clusters;
  if (unit_vcn < LowestVcn() || LowestVcn() >= kVcnLimit) throw fe_read;
  const uint64_t unit_bytes = uint64_t{unit_clusters} * cluster_size;
  const uint64_t within = offset - unit_vcn * cluster_size;
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(length, unit_bytes - within));
  size_t index = runlist_.Find(unit_vcn);
  if (index == Runlist::npos) return 0;
  // The unit's runs up to its end or its first hole; a hole first makes the unit zeros, and
  // fewer stored clusters than the unit has make it compressed.
  const std::vector<Run>& runs = runlist_.runs();
  if (!runs[index].HasClusters()) {
    std::memset(destination, 0, count);
    return count;
  }
  std::vector<Run> stored;
  uint64_t covered = 0;
  for (uint64_t vcn = unit_vcn;
       covered < unit_clusters && index < runs.size() && runs[index].HasClusters(); ++index) {
    const Run& run = runs[index];
    const uint64_t skip = vcn - run.vcn;
    const uint64_t take = std::min<uint64_t>(run.length - skip, unit_clusters - covered);
    stored.push_back(Run{run.lcn + skip, vcn, static_cast<uint32_t>(take)});
    covered += take;
    vcn += take;
  }
  if (covered >= unit_clusters) return ReadClusters(offset, count, destination);
  std::vector<uint8_t> packed;
  std::vector<uint8_t> unit;
  try {
    packed.resize(covered * cluster_size);
    unit.resize(unit_bytes);
  } catch (const std::bad_alloc&) {
    throw fe_no_memory;
  }
  uint8_t* into = packed.data();
  for (const Run& run : stored) {
    for (uint32_t i = 0; i < run.length; ++i, into += cluster_size) {
      const FileSystemDriver::BlockRef block =
          volume_.GetBlock(volume_.ClusterSector(run.lcn + i), volume_.sectors_per_cluster, false);
      std::memcpy(into, block.data(), cluster_size);
    }
  }
  DecompressUnit(packed.data(), packed.size(), unit.data(), unit.size());
  std::memcpy(destination, unit.data() + within, count);
  return count;
}

}  // namespace ntfs
