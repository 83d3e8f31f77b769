#pragma once
// A set of disks: the local machine or the disks stored in an archive. All computers sit in one
// global list that the engine walks and selects by handle. A computer collects requests and
// change records from the device event thread (under the notice lock) and reconciles its disk
// model with its devices when the engine rescans it; everything else is engine thread only.

#include <cstdint>
#include <list>

class holder;
class stddisk;
class vol_handler;

// Computer option bits.
enum computer_option : uint32_t {
  kComputerOption2 = 0x2,
  kComputerBiosGroup = 0x10,
  kComputerLettersToSet8 = 0x20,
  kComputerBusOrder = 0x40,
  kComputerDynamicDisks = 0x800,
  kComputerMirrorsHiding = 0x1000,
};

// Request bits.
enum computer_request : uint32_t {
  kRequestRescan = 1,
  kRequestEnumerate = 2,
};

// Result bits of rescan_computer.
enum rescan_result : uint32_t {
  kRescanDevicesChanged = 1,
  kRescanDiskListChanged = 2,
};

// A four-letter state tag as one 32-bit word, the first letter in the low byte.
constexpr uint32_t state_tag(const char (&letters)[5]) {
  return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8 |
         uint32_t(uint8_t(letters[2])) << 16 | uint32_t(uint8_t(letters[3])) << 24;
}

class fdisk_object {
 public:
  fdisk_object();
  virtual ~fdisk_object();
  fdisk_object(const fdisk_object&) = delete;
  fdisk_object& operator=(const fdisk_object&) = delete;
  // Tags the object released and deletes it.
  virtual void release();

  uint32_t computer_state_tag;
};

// One watched device region or volume.
struct change_record {
  uint32_t device = 0;  // 0: none
  uint32_t volume = 0;  // 0: none
  stddisk* matched_disk = nullptr;
  uint32_t start = 0;
  uint32_t size = 0;
};

class da_computer : public fdisk_object {
 public:
  // Takes the next handle; not yet in the global list.
  da_computer();
  // Unlinks itself from the global list and deletes its disks, the last first.
  ~da_computer() override;

  // Drops the disks' trees (unless persistent), leaves the global list and deletes itself.
  void release() override;
  // A new volume handler for a partition, or null.
  virtual vol_handler* get_default_volume();
  virtual bool is_persistent();
  // Live computers have their model recomputed; others only their view list.
  virtual bool is_real();
  virtual bool allows_write();
  virtual bool get_option8();
  virtual void request_rescan();
  virtual void request_refresh();
  virtual void add_watch(uint32_t device);
  virtual void add_watch(uint32_t device, uint32_t start, uint32_t size);
  virtual void add_volume_watch(uint32_t number);
  virtual bool scan_devices(uint32_t flags);
  virtual bool open_devices(uint32_t flags);
  virtual bool enumerate_disks();
  virtual bool count_disks(uint32_t& count);
  // A new disk object for the device number (owned by the caller until inserted), or null.
  virtual stddisk* create_disk(uint32_t number);
  virtual uint32_t get_letter_mask();
  // The number of the volume that holds the region of a device; 0 when none.
  virtual int32_t find_region(uint64_t device, uint32_t start, uint32_t size);
  virtual bool count_volumes(uint32_t& count);
  virtual vol_handler* get_volume(uint32_t number);
  virtual void notify_disks_changed();
  virtual void notify_partitions_changed();
  virtual void notify_disk_changed(uint32_t device);
  virtual void notify_region_changed(uint32_t device, uint32_t start, uint32_t size);
  virtual void notify_partition_changed(uint32_t number);

  // Adds the computer at the end of the global list and tags it registered.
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
  stddisk* first_disk = nullptr;
  stddisk* last_disk = nullptr;
  std::list<change_record> changes;
  uint8_t refresh_flag = 0;
  stddisk* volume_disk = nullptr;
  uint32_t device_error = 0;
  uint32_t saved_letter_mask = 0;
  uint32_t letter_mask = 0;
  int32_t handle = 0;
  uint32_t needs_restart = 0;
  uint32_t current_letter_set = 7;
  uint32_t options = 0;
  uint32_t value_108 = 0;
  uint32_t requests = 0;
  uint8_t write_allowed = 1;
  uint8_t live = 1;
  uint8_t registered = 0;
};

// A computer on real devices: its device layer is opened before disks are scanned.
class plain_computer : public da_computer {
 public:
  // Releases the volumes and closes the device layer first.
  void release() override;
  bool allows_write() override;
  // Closes the device layer; nothing here.
  virtual void close_devices();

  // 0 closed; 3 or 4 once the device layer is open. Disks are scanned only above 2.
  uint32_t device_state = 0;
  uint32_t allows_write_value = 1;
};

// The first computer of the global list; null when none.
da_computer* first_computer();
// Null gives the first computer; computers the predicate rejects are skipped.
da_computer* da_next_computer(da_computer* computer, bool (*predicate)(da_computer*) = nullptr);
da_computer* da_computer_by_handle(int32_t handle);
void release_matching_computers(bool (*predicate)(da_computer*));
// At program exit: every computer, the last first.
void release_all_computers();

// Whether the application installed a factory of computers of its own; this system has none.
bool application_computers_installed();

// Set by the device event thread without the lock, cleared under it by the periodic check.
extern volatile uint8_t global_change_flag;

// Creates disks for the device numbers that have none; whether a disk was added.
bool scan_disks(da_computer* computer, uint32_t flags);
// Reconciles the disk model with the devices after requests and change records; result bits.
uint32_t rescan_computer(da_computer* computer, uint32_t arg);

void save_letter_masks();
void restore_letter_masks();
bool any_refresh_flag();

// Rebuilds the derived state of a computer's disks from their current trees: each disk's
// partition list is refilled by a walk with walker_flags (the write-back and collapse flags apply
// to the given disk only when one is given). Without a live computer only the view list is
// rebuilt, and the answer is false.
bool recompute_computer(da_computer* computer, uint32_t walker_flags, stddisk* disk);
// recompute_computer with walker flag 2 when commit is set, plus 1 when region_change is 1.
void refresh_computer(da_computer* computer, bool commit, stddisk* disk, int region_change);
// The short form: refresh_computer (computer, false, null, flag ? 1 : 0).
void refresh_computer(da_computer* computer, bool flag = false);
