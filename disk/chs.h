#pragma once
// Cylinder/head/sector arithmetic of the partition tables: conversion to and from sector numbers,
// the moves that snap a sector to track and cylinder boundaries, and the three packed CHS bytes
// of a partition-table entry. Pure functions; callable from any thread.

#include <array>
#include <cstdint>

// A disk's geometry: heads are highest_head + 1; cylinders is the last whole cylinder number.
struct chs_geometry {
  uint8_t sectors_per_track = 63;
  uint8_t highest_head = 15;
  uint32_t cylinders = 0;
};

// A CHS address; sector is 1-based.
struct chs_address {
  uint8_t sector = 1;
  uint8_t head = 0;
  uint32_t cylinder = 0;

  bool operator==(const chs_address&) const = default;
};

// The moves of chs_step and align_sector.
enum chs_move : int32_t {
  kNextCylinderStart = 0,
  kCylinderStart = 1,
  kCylinderStartOrNext = 2,
  kCylinderEndOrPrevious = 3,
  kNextTrackStart = 4,
  kCylinderStartOrNextTrack = 5,
  kCylinderEnd = 6,
  kTrackEndOrPrevious = 7,
  kPreviousCylinder = 8,
  kNextCylinder = 9,
  kNextHead = 10,
  kPreviousHead = 11,
  kNextSector = 12,
  kCylinderStartOrPrevious = 13,
};

// The packed bytes that follow the boot-flag or type byte of a partition-table entry.
using chs_bytes = std::array<uint8_t, 3>;

// A geometry without sectors per track maps everything to cylinder 0, head 0, sector 1.
chs_address lba_to_chs(uint32_t sector, const chs_geometry& geometry);
// 64-bit: an address at the end of a large geometry can lie beyond the 32-bit sector range.
uint64_t chs_to_lba(const chs_address& address, const chs_geometry& geometry);

// Applies a move; false, with the address unchanged, when the move fails or is unknown.
bool chs_step(int32_t op, chs_address& address, const chs_geometry& geometry);
// Applies a move to a sector number; the sector is stored only when the move succeeds and the
// result is a 32-bit sector number.
bool align_sector(int32_t op, uint32_t& sector, const chs_geometry& geometry);

bool chs_in_geometry(const chs_address& address, const chs_geometry& geometry);

chs_bytes encode_chs(const chs_address& address);
// whole_head_byte is true when the disk's highest head is 64 or more: the head byte then holds
// no cylinder bits.
chs_address decode_chs(const chs_bytes& bytes, bool whole_head_byte);
