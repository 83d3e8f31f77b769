#pragma once
// The local machine as a computer: its disks are the block devices the kernel lists, found by
// the device discovery and opened as Linux disks. One per program, made on first use. Engine
// thread, except for the change lists, which the device event thread fills under the notice lock.

#include <cstdint>

#include "disk/da_computer.h"

class local_computer : public plain_computer {
 public:
  ~local_computer() override;

  void release() override;
  vol_handler* get_default_volume() override;
  bool scan_devices(uint32_t flags) override;
  bool open_devices(uint32_t flags) override;
  bool enumerate_disks() override;
  bool count_disks(uint32_t& count) override;
  stddisk* create_disk(uint32_t number) override;
  // Stops the event thread, then gives up the software-RAID disks and the drive letters.
  void close_devices() override;
  void notify_disks_changed() override;
  void notify_partitions_changed() override;
  void notify_disk_changed(uint32_t device) override;
  void notify_region_changed(uint32_t device, uint32_t start, uint32_t size) override;
  void notify_partition_changed(uint32_t number) override;

 private:
  bool sends_through_channel() const;
};

// The singleton, made, registered and rescanned on the first call.
local_computer* local_computer_get(uint32_t arg);
// The singleton, or null when it was not made.
local_computer* local_computer_instance();
bool is_local_computer(da_computer* computer);

// Destroys the disk objects of the software-RAID devices.
void destroy_md_disks();
