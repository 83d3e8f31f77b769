#pragma once
// A disk of the engine: a robust sector device that belongs to one computer and carries two
// partition trees, the current one the operations edit and the saved one that mirrors the device,
// with the flat partition list of the current tree's nodes and free regions. plain_disk adds the
// fields of a real disk. Used by one engine thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "disk/smart_op_disk.h"

class da_computer;
class holder;
class table_holder;
struct mbr_record;

// A disk's list of nodes, ordered by start sector (or a list of free-space copies).
struct holder_list {
  holder* first = nullptr;
  holder* last = nullptr;
};

class stddisk : public smart_op_disk {
 public:
  // Takes the next handle and a sector size of 512.
  stddisk();
  // Unlinks the disk from its computer, gives back its handle and deletes its listed nodes.
  ~stddisk() override;

  // Sector 0 of a disk under a disk overlay is served from sector 1; otherwise counts reads for
  // the speed window, notes a write of sector 0, and runs the robust transfer.
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  int32_t get_error_id() override;
  uint32_t get_base_sector() override;

  virtual void detach();
  virtual void save_probe_state();
  virtual void clear_partition_list();
  virtual void drop_partition_tree();
  virtual void note_signature_clash();
  virtual void restore_probe_state();
  virtual int32_t get_reserved_value();
  virtual uint8_t* get_bios_info();
  virtual const uint32_t* get_bios_value();
  // Whether the disk's real sector 0 lives in sector 1 (a disk overlay).
  virtual bool is_mbr_relocated();
  virtual const uint8_t* get_identify_block();
  // Last sector reachable through the BIOS CHS geometry; 0 when not known.
  virtual uint32_t get_bios_limit();
  virtual table_holder* get_partition_root();
  virtual mbr_record* get_mbr_record();
  virtual table_holder** current_root_slot();
  virtual table_holder** saved_root_slot();
  virtual uint8_t get_option_byte();
  virtual uint32_t get_signature();
  // 1-based position in the computer's disk list; 0 without computer.
  virtual int32_t get_index();
  virtual uint32_t get_state_flags();
  virtual bool is_volume_member();
  virtual uint8_t get_probe_type();
  virtual uint8_t get_lba_mode();
  virtual bool is_geometry_valid();
  virtual bool is_physical();
  virtual bool is_volume_disk();
  virtual bool get_align_check();
  virtual uint8_t get_option_byte2();
  virtual bool has_mbr_record();
  virtual uint8_t get_option_byte3();
  // is_writable and the computer allows writing.
  virtual bool can_write();
  virtual bool is_writable();
  // Takes the disk for the engine; wait_text and owned describe what the user is waiting for.
  virtual bool acquire(intptr_t* wait_text, uint8_t* owned);
  virtual void set_mbr_relocated(bool relocated);
  virtual void set_align_check(bool on);
  virtual void set_option_byte2(uint8_t value);
  virtual void set_has_mbr_record(bool on);
  virtual void set_option_byte(uint8_t value);
  virtual void set_signature(uint32_t signature);
  virtual void set_option_byte3(uint8_t value);
  virtual void set_state_flags(uint32_t flags);
  virtual void set_volume_member(bool on);
  virtual void set_probe_type(uint8_t type);
  virtual void set_lba_mode(uint8_t mode);
  virtual void on_unlocked();
  virtual void assign_region_letter(uint32_t start, uint32_t size, uint8_t letter, bool* changed);

  stddisk* next_disk = nullptr;
  stddisk* previous_disk = nullptr;
  holder_list partitions;
  holder_list free_copies;
  std::unique_ptr<uint8_t[]> attached_block;
  uint32_t engine_locked = 0;
  uint32_t mark_value = 0;
  uint8_t bios_number = 0;
  uint8_t bios_number_known = 0;
  da_computer* computer = nullptr;
  uint32_t value_179 = 0;
  uint32_t value_180 = 0;
  // Unique among live disks; the most recent handle is given out again when its disk goes.
  int32_t handle = 0;
  // Bus keys, set together from the device record; they order the disks.
  uint32_t channel = 0;
  uint32_t controller = 0;
  uint32_t unit = 0;
  uint32_t bus_kind = 0;
  // The drive's model name, blanks folded.
  std::string model_text;
  // The disk takes part in partitioning: its trees are loaded and kept.
  uint8_t has_table = 0;
  uint32_t lock_count = 0;
  uint32_t value_44 = 0;
  uint8_t marked = 0;
  // Set when sector 0 is written; cleared once the device has re-read its partition table.
  uint8_t table_written = 0;

  // The read-speed window (read_speed.h).
  uint8_t measuring = 0;
  uint32_t window_start_ms = 0;
  uint32_t window_sectors = 0;
  uint32_t sampled_sectors = 0;
  uint32_t sampled_ms = 0;
  uint32_t speed = 1000;  // bytes per second
  // Command 101: what a backup images of the disk itself (1 the table sectors, 2 also the gaps).
  uint32_t backup_level = 0;

 private:
  bool relocated_sector_op(int32_t op, void* buffer, uint32_t count, uint32_t& done);
};

// The volume disk of a live computer: a pseudo-disk for its simple volumes.
class disk_easy_vol : public stddisk {
 public:
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  bool is_volume_disk() override;
};
