#pragma once
// The sector device at the root of the disk model: everything that reads or writes sectors (disks,
// volumes, image streams, snapshot views) does it through one sector operation.

#include <cstdint>

enum SectorOp : int32_t {
  kSectorRead = 2,
  kSectorWrite = 3,
  kSectorRereadTable = 5,  // ask the operating system to re-read the partition table
};

class simpledisk {
 public:
  simpledisk() = default;
  virtual ~simpledisk();
  simpledisk(const simpledisk&) = delete;
  simpledisk& operator=(const simpledisk&) = delete;

  // True when the whole request was dealt with; done receives the sectors dealt with.
  virtual bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                         uint32_t& done) = 0;
  // Makes the sectors written so far durable (the operating system's flush of the file or block
  // device behind the device); false when that fails. A device without an operating-system side
  // holds nothing back and answers true.
  virtual bool flush();

  uint32_t sector_size = 0;  // bytes per sector; 0 until the device is opened
  uint32_t last_sector = 0;  // the device holds last_sector + 1 sectors
  uint8_t sectors_per_track = 63;
  uint8_t highest_head = 15;
  uint32_t cylinders = 0;
};
