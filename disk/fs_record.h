#pragma once
// What the engine knows of a partition's file system. A virt_fs hangs on the partition node as
// its user data and holds what an operation wants the file system to become; an fs_record sits
// in one engine-wide list and keeps the probe results of a disk region, so that a re-read disk
// model finds them again. Both keep the processors' parameter record as the engine's 316-byte
// block (disk/partition_parameter_block.h). Engine thread only.

#include <array>
#include <atomic>
#include <cstdint>

#include "disk/holder.h"
#include "disk/partition_copy.h"

class stddisk;
class simpledisk;
class snapshot_volume;
class vol_handler;
class virt_fs;

using parameter_block = std::array<uint8_t, kPartitionParametersBytes>;
using cancel_byte = std::atomic<uint8_t>;

// The 64-byte restore record an archive keeps per partition.
struct fs_extra {
  uint32_t disk_handle = 0;
  std::array<uint8_t, 9> letters{};  // one per letter set; kNoLetter = none
  std::array<uint32_t, 9> letter_values{};
  std::array<uint32_t, 3> extra_values{};  // 0xFFFF = unset
};
constexpr uint32_t kExtraBytes = 64;
// Field by field, little-endian, as the archives store it.
void store_extra(const fs_extra& extra, uint8_t* bytes);
// The restore record of a partition node as it stands.
fs_extra fs_extra_of(holder* node);

// What an operation wants a file system to become: the processors' format request without its
// run-time pointers (the merge folder lives in the virt_fs, the progress callback with the run).
struct format_request {
  uint32_t fs_type = 0;
  uint8_t block_sectors_wanted = 0;
  uint16_t meta_start_wanted = 0;
  uint8_t fat_count_wanted = 0;
  uint16_t root_dir_wanted = 0;
  uint8_t format_flag = 0;
  uint32_t fs_word_b_wanted = 0;
  uint32_t fs_options = 0;
  uint32_t fs_option_mask = 0;
  uint8_t fs_byte = 0;
  uint8_t minimal_size = 0;
  uint8_t new_volume_id = 0;
  uint8_t label_given = 0;
  std::array<uint8_t, 64> label{};
  uint32_t hidden_base = 0;
  uint8_t no_boot_fix = 0;
};

class fs_record {
 public:
  parameter_block params{};
  fs_extra extra;
  fs_record* next = nullptr;
  fs_record* previous = nullptr;
  // The scan mode of the last bind; also 1 once a changed snapshot stamp invalidated the record.
  uint8_t locked = 0;
  ::holder* holder = nullptr;
  uint8_t probed = 0;
  // The virt_fs of the node, which detaches the record when the node goes.
  virt_fs* owner = nullptr;
  // The cancel request the processors poll; the block has no room for the pointer.
  const cancel_byte* cancel_flag = nullptr;

  uint32_t word(uint32_t offset) const;
  void set_word(uint32_t offset, uint32_t value);
  uint8_t byte(uint32_t offset) const { return params[offset]; }
  void set_byte(uint32_t offset, uint8_t value) { params[offset] = value; }
  uint32_t disk_handle() const;
  uint32_t start() const;
  uint32_t size() const;
  bool loaded() const;
  uint8_t message_code() const;
  uint64_t snapshot_stamp() const;
};

// Data attached to a partition node.
class user_holder_data : public holder_user_data {
 public:
  virtual bool probe_due() { return false; }
  virtual user_holder_data* clone() const = 0;
};

class virt_fs : public user_holder_data {
 public:
  virt_fs();
  ~virt_fs() override;
  virt_fs(const virt_fs&) = delete;
  virt_fs& operator=(const virt_fs&) = delete;

  bool probe_due() override;
  user_holder_data* clone() const override;
  const uint8_t* partition_parameters() override { return params.data(); }

  // Probes the record; when it ran, takes over its parameters and keeps a given label.
  const uint8_t* probe(bool report, bool quiet, bool& done);

  parameter_block params{};
  fs_record* record = nullptr;
  format_request format;
  uint8_t keep_fs_size = 0;  // 77
  uint8_t type_byte = 0;
  uint8_t loader_byte = 0;  // 148: the partition holds the recovery loader
  int32_t user_value = 0;   // 66
  // The drive letter the partition keeps.
  uint8_t letter = 0;
  uint8_t letter_given = 0;
  uint8_t letter_override = 0;
  // Owned; set by 86.
  char16_t* merge_folder = nullptr;
  std::array<uint32_t, 2> words{};
};

// The node's virt_fs, or null.
virt_fs* node_fs(holder* node);

// The engine-wide list, newest first.
fs_record* first_fs_record();

// The record of the node's region, made when none is free; attaches it to the node and, for a new
// record or one neither loaded nor locked when bind_mode asks, binds it with the type hint.
fs_record* get_or_create_fs_record(holder* node, const cancel_byte* cancel, int bind_mode);
// The listed record that get_or_create would give the node: the one it holds for its start, else
// a free record of its region; null when one would be made.
fs_record* find_node_fs_record(holder* node);
// Queries the file system into the record through its node's volume; scan asks for the volume
// made safe for reading first.
void bind_fs_record(fs_record* record, int mode);
// Checks the snapshot stamp first; true when the record needs a probe.
bool fs_record_probe_due(fs_record* record);
// Loads the full parameters when due; done tells whether the load ran. Null or the message.
const uint8_t* probe_fs_record(fs_record* record, bool report, bool& done, bool quiet);

bool fs_record_listed(const fs_record* record);
fs_record* find_fs_record(stddisk* disk, uint32_t start, uint32_t size);
// The first record of the disk overlapping the region, one sector of slack at its end.
fs_record* find_overlapping_fs_record(stddisk* disk, uint32_t start, uint32_t size);
// Unlinks and deletes the record; its node's virt_fs forgets it.
void delete_fs_record(fs_record* record);
// (0, 0) deletes every record of the disk; the number deleted.
int delete_fs_records(stddisk* disk, uint32_t start, uint32_t size);
void delete_unowned_fs_records();
void delete_all_fs_records();
void detach_fs_records();
void clear_probed_flags();
void copy_fs_params(fs_record& to, const fs_record& from);
void copy_fs_extra(fs_record& to, const fs_record& from);
// Copies the probe results, keeping the target's disk, sector size, start, size and first
// tracked word.
void copy_fs_params_keep_place(fs_record& to, const fs_record& from);

// The query and load through a volume: the partition interface's Get/Scan and Load, reached
// through partition_api(). The volume reads the region from its sector 0; without one the
// region's disk is read at the region's start.
const uint8_t* query_through_volume(parameter_block& params, vol_handler* volume,
                                    const cancel_byte* cancel, bool scan);
const uint8_t* load_through_volume(parameter_block& params, vol_handler* volume,
                                   const cancel_byte* cancel);
