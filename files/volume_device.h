#pragma once
// What a mounted file system reads and writes through: a run of sectors of one volume. The disk
// engine's volume handlers implement it; a transfer already runs the engine's error handling
// (retry, skip or abort through the I/O-error question), so its result is final.

#include <cstdint>

enum volume_op : int32_t {
  kVolumeRead = 2,
  kVolumeWrite = 3,
};

class volume_device {
 public:
  virtual ~volume_device() = default;

  // True when every sector was transferred (or skipped by the user's answer); done receives the
  // sectors dealt with.
  virtual bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                uint32_t& done) = 0;
  // Bytes per sector; a power of two.
  virtual uint32_t volume_sector_size() = 0;
  // Sectors of the volume.
  virtual uint32_t volume_sector_count() = 0;
  // Makes the sectors written so far durable on the device behind the volume; false when that
  // fails. A volume with nothing held back below it answers true.
  virtual bool make_durable() { return true; }
};
