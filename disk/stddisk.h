#pragma once
// A disk of the engine: a robust sector device with a handle, the speed window of its reads and
// the flag that says its partition table was written. Only what the sector operation needs lives
// here so far; partition trees, locks and the computer link come with the disks. Used by one
// engine thread at a time.

#include <cstdint>

#include "disk/smart_op_disk.h"

class stddisk : public smart_op_disk {
 public:
  // Takes the next handle and a sector size of 512.
  stddisk();
  ~stddisk() override;

  // Sector 0 of a disk under a disk overlay is served from sector 1; otherwise counts reads for
  // the speed window, notes a write of sector 0, and runs the robust transfer.
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  int32_t get_error_id() override;
  uint32_t get_base_sector() override;

  // Whether the disk's real sector 0 lives in sector 1 (a disk overlay).
  virtual bool is_mbr_relocated();
  virtual void set_mbr_relocated(bool relocated);
  // Last sector reachable through the BIOS CHS geometry; 0 when not known.
  virtual uint32_t get_bios_limit();

  // Unique among live disks; the most recent handle is given out again when its disk goes.
  int32_t handle = 0;
  // Set when sector 0 is written; cleared once the device has re-read its partition table.
  uint8_t table_written = 0;

  // The read-speed window (read_speed.h).
  uint8_t measuring = 0;
  uint32_t window_start_ms = 0;
  uint32_t window_sectors = 0;
  uint32_t sampled_sectors = 0;
  uint32_t sampled_ms = 0;
  uint32_t speed = 1000;  // bytes per second

 private:
  bool relocated_sector_op(int32_t op, void* buffer, uint32_t count, uint32_t& done);
};
