#pragma once
// An image archive shown as a computer of the engine (command 56): its disk items become disks,
// its partition items partitions, so that the screens browse, select and restore them with the
// commands of live disks. Everything here is read-only and reads the archive only through the
// computer's archive_reader. A disk item's imaged sectors are reachable through a plain view of
// the disk, made on first use, whose partition tree is read from the imaged tables. Engine
// thread only.

#include <cstdint>
#include <memory>

#include "disk/archive_reader.h"
#include "disk/da_computer.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/plain_disk.h"

class archive_computer : public da_computer {
 public:
  // Not writable and not live: only its view list is ever rebuilt.
  explicit archive_computer(archive_reader* owned_reader);
  // The disks go first: their plain views read through streams of the reader.
  ~archive_computer() override;

  bool is_real() override;

  std::unique_ptr<archive_reader> reader;
  // The index of the last backup-set item; -1 before any.
  int32_t last_backup_set = -1;
};

// The imaged disk of a disk item as a plain disk over the item's sector stream.
class arc_pln_disk : public plain_disk {
 public:
  explicit arc_pln_disk(std::unique_ptr<simpledisk> sectors);
  ~arc_pln_disk() override;

  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;

  std::unique_ptr<simpledisk> stream;
};

class archive_disk : public stddisk {
 public:
  // Reads the disk item's parameters when the disk has an item.
  archive_disk(archive_computer* owner, bool from_item, uint32_t item, uint32_t set);
  ~archive_disk() override;

  // Only the request to re-read the table succeeds: an archive is never read or written here.
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  int32_t get_index() override;
  bool is_physical() override;
  bool is_volume_disk() override;

  std::unique_ptr<arc_pln_disk> plain_view;
  uint8_t physical = 0;
  uint8_t volume_disk = 0;
  uint8_t has_item = 0;
  uint32_t item_index = 0;
  uint32_t archive_number = 0;
  uint32_t backup_set = 0;
  // The sectors the disk item holds (its figure in the clone's operation item).
  uint32_t stored_sectors = 0;

 private:
  void take_parameters(const archive_disk_record& record);
};

class archive_holder : public partition_holder {
 public:
  // Reads the partition item; its file-system record stays out of the engine's list.
  archive_holder(archive_disk* owner, archive_reader& reader, uint32_t item,
                 const cancel_byte* cancel);
  ~archive_holder() override;

  stddisk* get_disk() override;
  const char16_t* get_volume_text() override;
  uint8_t get_os_letter(int set) override;
  uint8_t get_archive_byte() override;
  void set_archive_byte(uint8_t value) override;
  uint8_t get_type() override;
  bool is_table_node() override;
  const uint8_t* get_volume_name() override;
  bool is_active() override;
  uint32_t get_hide_state() override;
  bool is_primary() override;

  uint32_t item_index = 0;
  // The item record: the layout of the backup's partition info. Aligned for its UTF-16 texts.
  alignas(4) partition_info record{};
  uint8_t archive_letter = 0;
  resizer::ErrorText read_result = nullptr;
};

// Command 56 without the scan and the selection: the computer over the reader (owned from here
// on), registered. Null without a reader.
archive_computer* open_archive(archive_reader* reader, const cancel_byte* cancel);

archive_computer* as_archive_computer(da_computer* computer);
archive_reader* archive_reader_of(da_computer* computer);
// The reader of the partition's computer for an archive partition, else null.
archive_reader* archive_reader_of(holder* partition);
bool is_archive_partition(holder* partition);
// The item index of an archive partition, else 0.
uint32_t archive_item_index(holder* partition);
// An archive partition imaged through its file system rather than sector by sector.
bool is_archive_fs_item(holder* partition);

bool is_archive_disk(stddisk* disk);
bool disk_has_item(stddisk* disk);
uint32_t disk_item_index(stddisk* disk);
// The plain view of an archive disk with an item, made on first use; null for other disks and
// when the archive gives no stream.
plain_disk* archive_plain_view(stddisk* disk);
// Where the disk's sectors are read: its plain view when it has one, else the disk itself.
stddisk* read_disk_of(stddisk* disk);

// The probe of an archive partition's record: the archive loads the item's parameters into it.
const uint8_t* load_archive_partition(fs_record& record);
// Restores the archive partition into target (disk, start, size, cancel flag).
resizer::ErrorText restore_archive_partition(holder* source, resizer::PartitionParameters& target,
                                             resizer::FormatParameters& format);
