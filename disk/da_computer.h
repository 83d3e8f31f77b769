#pragma once
// A set of disks: the local machine or the disks stored in an archive. Only what the disk model
// needs is here: the disk list, the options and letter fields, the global list of computers and
// the refresh of the derived state. Engine thread only.

#include <cstdint>

class holder;
class stddisk;
class vol_handler;

// Computer option bits.
enum computer_option : uint32_t {
  kComputerLettersToSet8 = 0x20,
  kComputerDynamicDisks = 0x800,
  kComputerMirrorsHiding = 0x1000,
};

class da_computer {
 public:
  // Takes the next handle; not yet in the global list.
  da_computer();
  // Unlinks itself from the global list and deletes its disks, the last first.
  virtual ~da_computer();
  da_computer(const da_computer&) = delete;
  da_computer& operator=(const da_computer&) = delete;

  virtual bool is_persistent();
  virtual bool allows_write();
  // Live computers have their model recomputed; others only their view list.
  virtual bool is_real();
  // A new volume handler for a partition, or null.
  virtual vol_handler* get_default_volume();
  // The number of the volume that holds the region of a device; 0 when none.
  virtual int32_t find_region(uint64_t device, uint32_t start, uint32_t size);

  // Adds the computer at the end of the global list.
  void register_computer();

  // Disk list: the computer owns its disks.
  void append_disk(stddisk* disk);
  void insert_disk_after(stddisk* disk, stddisk* after);
  void unlink_disk(stddisk* disk);
  stddisk* nth_disk(int32_t number);
  int32_t disk_count();
  void delete_all_disks();

  da_computer* next_computer = nullptr;
  da_computer* previous_computer = nullptr;
  int32_t handle = 0;
  stddisk* first_disk = nullptr;
  stddisk* last_disk = nullptr;
  stddisk* volume_disk = nullptr;
  uint32_t saved_letter_mask = 0;
  uint32_t letter_mask = 0;
  uint32_t needs_restart = 0;
  uint32_t current_letter_set = 7;
  uint32_t options = 0;
  uint8_t refresh_flag = 0;
  uint8_t write_allowed = 1;
  uint8_t live = 1;
  uint8_t registered = 0;
};

// The first computer of the global list; null when none.
da_computer* first_computer();

// Rebuilds the derived state of a computer's disks from their current trees: each disk's
// partition list is refilled by a walk with walker_flags (the write-back and collapse flags apply
// to the given disk only when one is given). Without a live computer only the view list is
// rebuilt, and the answer is false.
bool recompute_computer(da_computer* computer, uint32_t walker_flags, stddisk* disk);
// recompute_computer with walker flag 2 when commit is set, plus 1 when region_change is 1.
void refresh_computer(da_computer* computer, bool commit, stddisk* disk, int region_change);
// The short form: no flags, no disk.
void refresh_computer(da_computer* computer);
