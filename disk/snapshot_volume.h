#pragma once
// A consistent view of a live volume while the system keeps writing to it: the volume is read
// through the sector operation (reads only) and the snapshot asks the reader to fetch the units
// that are about to be overwritten first. The image engine emulates one over a plain disk region;
// the disk engine provides the live one. Used on the thread that images or queries the volume.

#include <cstddef>
#include <cstdint>

#include "disk/simpledisk.h"

class snapshot_volume : public simpledisk {
 public:
  // What next_unit_to_preserve gives when no unit is urgent.
  static constexpr uint32_t kNoUnit = 0xFFFFFFFF;

  // True when the last failed transfer was a read error rather than a lost snapshot.
  virtual bool last_failure_was_read_error() = 0;

  // Begins tracking unit_count units of sectors_per_unit sectors from first_sector. The units in
  // use are the set bits of used_unit_words (used_unit_bits bits, little-endian bit order); with
  // no words every unit counts as in use.
  virtual bool start_snapshot(uint32_t first_sector, uint32_t sectors_per_unit, uint32_t unit_count,
                              uint32_t used_unit_bits, const uint32_t* used_unit_words) = 0;

  // The next unit that must be copied before the system overwrites it; kNoUnit when none.
  virtual bool next_unit_to_preserve(uint32_t& unit) = 0;

  // Takes the snapshot; stamp identifies the state of the volume it shows.
  virtual bool take_snapshot(uint64_t& stamp) = 0;

  // True when the volume can be read where it lies, with no unit to preserve.
  virtual bool readable_in_place() = 0;

  // True when the snapshot carries a stamp to compare with a stored one.
  virtual bool has_stamp() = 0;

  // Sectors per unit when a volume is copied sector by sector.
  virtual uint32_t sectors_per_unit() = 0;

  // The largest transfer buffer the snapshot can lend, in bytes.
  virtual uint32_t transfer_capacity() = 0;

  // A transfer buffer of bytes, owned by the snapshot (the previous one is released); null when
  // it cannot be had.
  virtual void* allocate_transfer_buffer(size_t bytes) = 0;
};
