#pragma once
// The volume handler bound to a partition: a sector device over the partition's region that the
// mount manager turns into a drive, and the lock protocol that takes a volume away from its users
// before the engine changes the partition. Only the engine-side base is here: a volume without a
// device (device id 0) is held at once. Reference-counted by the nodes bound to it. Engine thread
// only.

#include <cstdint>

#include "disk/smart_op_disk.h"

class snapshot_volume;
class stddisk;

// Lock mode bits.
enum volume_lock_bits : uint32_t {
  kLockAccess = 1,
  kLockWrite = 2,
  kLockForced = 4,
  kLockExclusive = 8,
};

class vol_handler : public smart_op_disk {
 public:
  explicit vol_handler(uint32_t lock_bits = 0);
  ~vol_handler() override;

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  int32_t get_error_id() override;
  int32_t get_owner_handle() override;
  uint8_t* get_aux_block2() override;
  uint32_t get_base_sector() override;

  virtual void region_changed();
  virtual bool bind_region(stddisk* disk, uint32_t start, uint32_t size, uint8_t letter);
  virtual int32_t drop_file_system();
  virtual uint32_t get_use_flags();
  // Owned text, or null.
  virtual intptr_t describe_users();
  virtual uint64_t get_size();
  virtual bool try_lock();
  virtual bool try_lock_exclusive();
  virtual void apply_letter(uint8_t letter, bool* changed);
  virtual int32_t close_users();
  virtual void on_shown();
  virtual void on_unlocked();
  // A consistent view of the volume while it stays in use, owned by the caller; null when the
  // volume cannot give one, and the engine then locks the partition and reads it in place. No
  // handler of this system gives one.
  virtual snapshot_volume* open_snapshot(bool without_locks);
  // The stamp of the volume's current state, when the volume keeps one; a file-system record
  // probed under another stamp is probed again.
  virtual bool get_snapshot_stamp(uint64_t& stamp);

  uint32_t base_sector = 0;
  uint32_t error_id = 0;
  uint8_t ignore_in_use = 0;
  uint32_t lock_mode = 0;
  int32_t owner_handle = 0;
  uint32_t reserved_one = 1;
  uint8_t locked_for_write = 0;
  // References held by the nodes bound to the volume; a new volume starts at 1.
  int32_t references = 1;
};

// Bound to the root of a dynamic disk: counts as attached without a mount.
class ldm_stub_vol_handler : public vol_handler {
 public:
  uint64_t get_device_id() override;
};

extern int32_t forced_lock_count;
extern int32_t forced_write_count;

bool is_access_locked(uint32_t mode);
bool lock_volume(vol_handler* volume, uint32_t mode, int32_t argument, bool quiet);
void unlock_volume(vol_handler* volume, uint32_t mode);
// Drops one reference; deletes the volume at 0.
void release_volume(vol_handler* volume);
