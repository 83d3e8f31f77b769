#pragma once
// The nodes of a disk's partition tree: a plain holder is a free-space region, a partition_holder
// a partition, a table_holder the MBR or one extended boot record with its four entries. The same
// nodes sit in the disk's flat partition list, ordered by start sector. Engine thread only.

#include <array>
#include <cstdint>
#include <memory>

class da_computer;
class holder;
class stddisk;
struct holder_list;
class table_holder;
class vol_handler;

// Node state flags.
enum holder_state : uint32_t {
  kHolderOverlaps = 1,
  kHolderReadFailed = 2,
  kHolderNoSignature = 4,
  kHolderWriteFailed = 8,
};

// One region of a node on a disk.
struct extent_record {
  uint32_t disk_handle = 0;
  uint32_t zero1 = 0;
  uint32_t start = 0;
  uint32_t zero2 = 0;
  uint32_t size = 0;
  uint32_t zero3 = 0;
};

// The model's copy of one slot of a partition table: the 16 on-disk bytes with the type kept
// unhidden, how the entry is hidden, two spare words and the node the entry points at.
struct table_entry {
  uint8_t boot_flag = 0;
  uint8_t chs_start[3] = {};
  uint8_t type = 0;
  uint8_t chs_end[3] = {};
  uint32_t relative_start = 0;
  uint32_t count = 0;
  // 0 visible; 1 hidden by type (type | 0x10, or 0xBB with the real type in the record); 2 hidden
  // as an empty entry whose real type is in the record.
  uint32_t hide_state = 0;
  uint32_t spare1 = 0;
  uint32_t spare2 = 0;
  holder* child = nullptr;

  bool empty() const { return type == 0; }
  // Reads and writes the 16 bytes as they stand in a table sector.
  void load(const uint8_t* bytes);
  void store(uint8_t* bytes) const;
  void clear() { *this = table_entry{}; }
};

struct holder_user_data;
struct removal_record;

class holder {
 public:
  holder(stddisk* disk, uint32_t start, uint32_t size, uint8_t index, table_holder* parent);
  // A free-space region copied from another, with its extents.
  holder(const holder& region);
  holder& operator=(const holder&) = delete;
  // Unbinds the volume, frees the extents, and leaves the list it is in.
  virtual ~holder();

  virtual void switch_handler(bool resume);
  virtual void remove_partition(bool commit, bool release_volume, removal_record* record,
                                bool notify);
  virtual uint32_t get_link();
  virtual int32_t get_handle();
  virtual stddisk* get_disk();
  // A new volume over count sectors from first within the node's region, owned by the caller (a
  // file-system driver mounted on it); null without a disk or when the range leaves the region.
  virtual vol_handler* open_range_volume(uint32_t first, uint32_t count);
  virtual const char16_t* get_volume_text();
  virtual uint8_t get_os_letter(int set);
  virtual uint32_t get_os_value(int set);
  virtual uint8_t get_letter_override();
  virtual uint8_t get_archive_byte();
  virtual uint32_t get_extra_value(int i);
  virtual table_entry* get_entries();
  virtual uint8_t get_type();
  virtual uint8_t get_backup_lock_flag();
  virtual holder_user_data* get_user_data();
  virtual uint8_t get_letter();
  virtual const uint8_t* get_volume_name();
  virtual bool is_dirty();
  virtual bool is_active();
  virtual bool is_free();
  virtual uint32_t get_hide_state();
  virtual bool is_partition();
  virtual bool is_primary();
  virtual bool is_table();
  virtual bool is_table_read();
  virtual bool is_table_node();
  virtual void set_active(bool commit);
  virtual void set_link(uint32_t link);
  virtual void set_handle(int32_t handle);
  virtual void next_letter(int set, uint8_t& cursor, uint32_t value);
  virtual void set_os_letter(int set, uint8_t letter, uint32_t value);
  virtual void set_letter_override(uint8_t letter);
  virtual void set_archive_byte(uint8_t value);
  virtual void set_backup_lock_flag(uint8_t flag);
  virtual void set_hidden(bool on);
  virtual void set_user_data(holder_user_data* data);
  virtual void set_letter(uint8_t letter);
  virtual void set_letter_kept(uint8_t letter);
  virtual void set_dirty(bool on);
  virtual void accept_table();
  virtual void bind_volume(bool notify, vol_handler* volume, uint8_t letter);
  virtual void change_letter(uint8_t letter, bool apply);
  virtual void reset_letters();
  virtual void set_extra_value(int i, uint32_t value);
  virtual void take_extra_value(int i, uint32_t* counters);
  virtual void mark_table_read();

  // The parent's entry for this node; null without parent.
  table_entry* parent_entry();
  da_computer* computer();
  // Extent i, made on demand from the node itself when it has no array.
  extent_record extent(uint32_t i);
  uint32_t extents_count() const { return extent_count ? extent_count : 1; }

  holder* next = nullptr;
  holder* previous = nullptr;
  uint32_t start = 0;
  uint32_t size = 0;
  uint8_t index = 0;
  table_holder* parent = nullptr;
  stddisk* disk = nullptr;
  uint32_t state_flags = 0;
  holder* view_link = nullptr;
  uint32_t view_key = 0;
  // 0 none, 2 hidden by request, 1 a table all of whose contents are hidden.
  uint32_t hidden_mark = 0;
  uint8_t marked = 0;
  vol_handler* volume = nullptr;
  uint32_t extent_count = 0;
  std::unique_ptr<extent_record[]> extents;
  // The list the node is linked into, if any.
  holder_list* list = nullptr;
};

// What a partition's user data must offer: the partition lets go of its file-system access
// through it before its volume is locked.
struct holder_user_data {
  virtual ~holder_user_data() = default;
  virtual void release() {}
  // The partition's 316-byte parameter record when the data is a file-system record, else null.
  virtual const uint8_t* partition_parameters() { return nullptr; }
};

// Receives the handle and volume of a removed partition; keep_volume asks to leave it bound.
struct removal_record {
  int32_t handle = 0;
  vol_handler* volume = nullptr;
  bool keep_volume = false;
};

constexpr uint8_t kNoLetter = 127;

class partition_holder : public holder {
 public:
  partition_holder(stddisk* disk, uint32_t start, uint32_t size, uint8_t index,
                   table_holder* parent, int32_t handle);
  ~partition_holder() override;

  void remove_partition(bool commit, bool release_volume, removal_record* record,
                        bool notify) override;
  uint32_t get_link() override;
  int32_t get_handle() override;
  uint8_t get_os_letter(int set) override;
  uint32_t get_os_value(int set) override;
  uint8_t get_letter_override() override;
  uint32_t get_extra_value(int i) override;
  uint8_t get_backup_lock_flag() override;
  holder_user_data* get_user_data() override;
  uint8_t get_letter() override;
  bool is_free() override;
  bool is_partition() override;
  bool is_table_node() override;
  void set_active(bool commit) override;
  void set_link(uint32_t link) override;
  void set_handle(int32_t handle) override;
  void next_letter(int set, uint8_t& cursor, uint32_t value) override;
  void set_os_letter(int set, uint8_t letter, uint32_t value) override;
  void set_letter_override(uint8_t letter) override;
  void set_backup_lock_flag(uint8_t flag) override;
  void set_hidden(bool on) override;
  void set_user_data(holder_user_data* data) override;
  void set_letter(uint8_t letter) override;
  void bind_volume(bool notify, vol_handler* volume, uint8_t letter) override;
  void change_letter(uint8_t letter, bool apply) override;
  void reset_letters() override;
  void set_extra_value(int i, uint32_t value) override;
  void take_extra_value(int i, uint32_t* counters) override;

  std::array<uint8_t, 9> letters;
  std::array<uint32_t, 9> letter_values{};
  std::array<uint32_t, 3> extra_values{0, 0xFFFF, 0xFFFF};
  uint32_t link = 0;
  int32_t handle = 0;
  uint8_t letter_override = 0;
  uint8_t backup_lock_flag = 0;
  std::unique_ptr<holder_user_data> user_data;
};

class table_holder : public holder {
 public:
  table_holder(stddisk* disk, uint32_t sector, uint8_t index, table_holder* parent);

  uint32_t get_extra_value(int i) override;
  table_entry* get_entries() override;
  bool is_dirty() override;
  bool is_free() override;
  bool is_table() override;
  bool is_table_read() override;
  bool is_table_node() override;
  void set_dirty(bool on) override;
  void mark_table_read() override;

  uint8_t table_read = 0;
  uint8_t dirty = 0;
  std::array<table_entry, 4> entries{};
};

// A simple volume on a computer's volume disk. No operation of this engine makes one.
class holder_easy_vol : public partition_holder {
 public:
  holder_easy_vol(stddisk* volume_disk, vol_handler* volume, uint32_t last_sector);
  void switch_handler(bool resume) override;

  const char16_t* text = nullptr;
  uint8_t saved_letter = 0;
  void* file_system_handler = nullptr;
  bool suspended = false;
};

// Node handles: partitions read from a disk get odd handles from 219, partitions the engine makes
// even ones from 220; the made counter can be saved and restored so a journal replay hands out
// the same handles again.
int32_t next_read_handle();
int32_t next_made_handle();
void save_handle_counter();
void restore_handle_counter();
void set_made_handle_counter(int32_t last_given);

// The partition list: inserted after the last node whose start is not greater, so equal starts
// keep their order of insertion.
void list_insert_sorted(holder_list& list, holder* node);
void list_append(holder_list& list, holder* node);
void list_unlink(holder* node);

bool regions_overlap(uint32_t a, uint32_t size_a, uint32_t b, uint32_t size_b);
bool node_overlaps_region(holder* node, int32_t disk_handle, uint32_t start, uint32_t size);
// Free: aligned to the disk's cylinders so an alignment-sensitive placement may use it.
bool fits_alignment(stddisk& disk, uint32_t start, uint32_t size);
bool usable_free_region(holder* node);

// Releases the node's reference on its old volume (deleting it at count 0), takes over one
// reference on the new volume and makes the node its owner.
void bind_volume_ref(holder* node, vol_handler* volume);

// A copy of a node for a (possibly other) disk under a new parent: a partition keeps its handle on
// the same disk (else gets a made handle) and only its current letter; a table keeps its read flag
// and its entries without their child links.
holder* tree_copy(holder* source, stddisk* disk, table_holder* parent);
