#include "disk/disk_geometry.h"

#include <algorithm>

#include "disk/simpledisk.h"
#include "disk/stddisk.h"

namespace {

constexpr uint32_t kLastBiosCylinder = 1023;

}  // namespace

chs_geometry geometry_of(const simpledisk& disk) {
  return {disk.sectors_per_track, disk.highest_head, disk.cylinders};
}

void set_geometry(simpledisk& disk, uint8_t sectors_per_track, uint8_t highest_head) {
  disk.sectors_per_track = sectors_per_track;
  disk.highest_head = highest_head;
  uint32_t heads = uint32_t(highest_head) + 1;
  disk.cylinders = sectors_per_track ? disk.last_sector / heads / sectors_per_track : 0;
}

uint32_t max_chs_cylinder(const simpledisk& disk) {
  uint32_t limit = disk.highest_head >= 64 ? kLastBiosCylinder : 4095;
  return std::min(limit, disk.cylinders);
}

uint32_t bios_limit_sector(const simpledisk& disk) {
  chs_address last{disk.sectors_per_track, disk.highest_head,
                   std::min(disk.cylinders, kLastBiosCylinder)};
  return uint32_t(std::min<uint64_t>(chs_to_lba(last, geometry_of(disk)), disk.last_sector));
}

uint32_t bios_reachable(stddisk& disk) {
  uint32_t limit = disk.get_bios_limit();
  return limit ? limit : bios_limit_sector(disk);
}

chs_bytes encode_entry_chs(uint32_t sector, const simpledisk& disk) {
  chs_geometry geometry = geometry_of(disk);
  chs_address address = lba_to_chs(sector, geometry);
  if (!chs_in_geometry(address, geometry) || address.cylinder > max_chs_cylinder(disk)) {
    address.cylinder = kLastBiosCylinder;
  }
  return encode_chs(address);
}

bool set_entry_chs(std::span<uint8_t, 4> group, uint32_t sector, const simpledisk& disk) {
  chs_bytes encoded = encode_entry_chs(sector, disk);
  bool changed = !std::equal(encoded.begin(), encoded.end(), group.begin() + 1);
  std::copy(encoded.begin(), encoded.end(), group.begin() + 1);
  return changed;
}
