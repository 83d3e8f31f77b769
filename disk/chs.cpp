#include "disk/chs.h"

#include <limits>

namespace {

uint32_t heads_of(const chs_geometry& geometry) { return uint32_t(geometry.highest_head) + 1; }

bool at_cylinder_start(const chs_address& address) {
  return address.sector == 1 && address.head == 0;
}

bool at_cylinder_end(const chs_address& address, const chs_geometry& geometry) {
  return address.sector == geometry.sectors_per_track && address.head == geometry.highest_head;
}

bool to_next_cylinder_start(chs_address& address, const chs_geometry& geometry) {
  if (address.cylinder >= geometry.cylinders) return false;
  address = {1, 0, address.cylinder + 1};
  return true;
}

bool to_previous_cylinder_end(chs_address& address, const chs_geometry& geometry) {
  if (address.cylinder == 0) return false;
  address = {geometry.sectors_per_track, geometry.highest_head, address.cylinder - 1};
  return true;
}

bool to_next_track_start(chs_address& address, const chs_geometry& geometry) {
  if (address.head >= geometry.highest_head) return to_next_cylinder_start(address, geometry);
  address.sector = 1;
  ++address.head;
  return true;
}

bool to_previous_track_end(chs_address& address, const chs_geometry& geometry) {
  if (address.head == 0) return to_previous_cylinder_end(address, geometry);
  address.sector = geometry.sectors_per_track;
  --address.head;
  return true;
}

void to_next_head(chs_address& address, const chs_geometry& geometry) {
  if (address.head < geometry.highest_head) {
    ++address.head;
    return;
  }
  address.head = 0;
  ++address.cylinder;
}

// Before cylinder 0 there is nothing: wrapping there would give cylinder 2^32 - 1.
bool to_previous_head(chs_address& address, const chs_geometry& geometry) {
  if (address.head > 0) {
    --address.head;
    return true;
  }
  if (address.cylinder == 0) return false;
  address.head = geometry.highest_head;
  --address.cylinder;
  return true;
}

void to_next_sector(chs_address& address, const chs_geometry& geometry) {
  if (address.sector < geometry.sectors_per_track) {
    ++address.sector;
    return;
  }
  address.sector = 1;
  to_next_head(address, geometry);
}

bool apply_move(int32_t op, chs_address& address, const chs_geometry& geometry) {
  switch (op) {
    case kNextCylinderStart:
      return to_next_cylinder_start(address, geometry);
    case kCylinderStart:
      address.sector = 1;
      address.head = 0;
      return true;
    case kCylinderStartOrNext:
      return at_cylinder_start(address) || to_next_cylinder_start(address, geometry);
    case kCylinderEndOrPrevious:
      return at_cylinder_end(address, geometry) || to_previous_cylinder_end(address, geometry);
    case kNextTrackStart:
      return to_next_track_start(address, geometry);
    case kCylinderStartOrNextTrack:
      return at_cylinder_start(address) || to_next_track_start(address, geometry);
    case kCylinderEnd:
      address.sector = geometry.sectors_per_track;
      address.head = geometry.highest_head;
      return true;
    case kTrackEndOrPrevious:
      return address.sector == geometry.sectors_per_track ||
             to_previous_track_end(address, geometry);
    case kPreviousCylinder:
      if (address.cylinder == 0) return false;
      --address.cylinder;
      return true;
    case kNextCylinder:
      if (address.cylinder >= geometry.cylinders) return false;
      ++address.cylinder;
      return true;
    case kNextHead:
      to_next_head(address, geometry);
      return true;
    case kPreviousHead:
      return to_previous_head(address, geometry);
    case kNextSector:
      to_next_sector(address, geometry);
      return true;
    case kCylinderStartOrPrevious:
      if (at_cylinder_start(address)) {
        if (address.cylinder == 0) return false;
        --address.cylinder;
      }
      address.sector = 1;
      address.head = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

chs_address lba_to_chs(uint32_t sector, const chs_geometry& geometry) {
  if (geometry.sectors_per_track == 0) return {};
  uint32_t per_cylinder = geometry.sectors_per_track * heads_of(geometry);
  uint32_t in_cylinder = sector % per_cylinder;
  return {uint8_t(in_cylinder % geometry.sectors_per_track + 1),
          uint8_t(in_cylinder / geometry.sectors_per_track), sector / per_cylinder};
}

uint64_t chs_to_lba(const chs_address& address, const chs_geometry& geometry) {
  uint64_t track = uint64_t(address.head) + uint64_t(heads_of(geometry)) * address.cylinder;
  return track * geometry.sectors_per_track + address.sector - 1;
}

bool chs_step(int32_t op, chs_address& address, const chs_geometry& geometry) {
  chs_address moved = address;
  if (!apply_move(op, moved, geometry)) return false;
  address = moved;
  return true;
}

bool align_sector(int32_t op, uint32_t& sector, const chs_geometry& geometry) {
  chs_address address = lba_to_chs(sector, geometry);
  if (!chs_step(op, address, geometry)) return false;
  uint64_t aligned = chs_to_lba(address, geometry);
  if (aligned > std::numeric_limits<uint32_t>::max()) return false;
  sector = uint32_t(aligned);
  return true;
}

bool chs_in_geometry(const chs_address& address, const chs_geometry& geometry) {
  return address.head <= geometry.highest_head && address.sector >= 1 &&
         address.sector <= geometry.sectors_per_track && address.cylinder <= geometry.cylinders;
}

chs_bytes encode_chs(const chs_address& address) {
  return {uint8_t(address.head | ((address.cylinder >> 10) & 3) << 6),
          uint8_t(address.sector | ((address.cylinder >> 8) & 3) << 6), uint8_t(address.cylinder)};
}

chs_address decode_chs(const chs_bytes& bytes, bool whole_head_byte) {
  chs_address address;
  address.cylinder = bytes[2] | uint32_t(bytes[1] >> 6) << 8;
  address.sector = bytes[1] & 0x3F;
  if (whole_head_byte) {
    address.head = bytes[0];
  } else {
    address.head = bytes[0] & 0x3F;
    address.cylinder |= uint32_t(bytes[0] >> 6) << 10;
  }
  return address;
}
