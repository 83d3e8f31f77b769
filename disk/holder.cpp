#include "disk/holder.h"

#include <cstring>

#include "core/byte_order.h"
#include "disk/chs.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/partition_types.h"
#include "disk/pending_operation.h"
#include "disk/range_volume.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
#include "disk/volume_binding.h"

namespace {

// A partition table entry as it stands in the sector.
struct stored_table_entry {
  uint8_t boot_flag;
  uint8_t chs_start[3];
  uint8_t type;
  uint8_t chs_end[3];
  Processor::le32 relative_start;
  Processor::le32 count;
};
static_assert(sizeof(stored_table_entry) == 16);

}  // namespace

void table_entry::load(const uint8_t* bytes) {
  stored_table_entry stored;
  std::memcpy(&stored, bytes, sizeof stored);
  boot_flag = stored.boot_flag;
  std::memcpy(chs_start, stored.chs_start, 3);
  type = stored.type;
  std::memcpy(chs_end, stored.chs_end, 3);
  relative_start = stored.relative_start;
  count = stored.count;
}

void table_entry::store(uint8_t* bytes) const {
  stored_table_entry stored;
  stored.boot_flag = boot_flag;
  std::memcpy(stored.chs_start, chs_start, 3);
  stored.type = type;
  std::memcpy(stored.chs_end, chs_end, 3);
  stored.relative_start = relative_start;
  stored.count = count;
  std::memcpy(bytes, &stored, sizeof stored);
}

// ---- handles

namespace {

int32_t last_read_handle = 217;
int32_t last_made_handle = 218;
int32_t saved_made_handle = 218;

}  // namespace

int32_t next_read_handle() { return last_read_handle += 2; }

int32_t next_made_handle() { return last_made_handle += 2; }

void save_handle_counter() { saved_made_handle = last_made_handle; }

void restore_handle_counter() { last_made_handle = saved_made_handle; }

void set_made_handle_counter(int32_t last_given) { last_made_handle = last_given; }

// ---- lists

void list_insert_sorted(holder_list& list, holder* node) {
  holder* after = list.last;
  while (after && after->start > node->start) after = after->previous;
  node->previous = after;
  node->next = after ? after->next : list.first;
  (node->next ? node->next->previous : list.last) = node;
  (after ? after->next : list.first) = node;
  node->list = &list;
}

void list_append(holder_list& list, holder* node) {
  node->previous = list.last;
  node->next = nullptr;
  (list.last ? list.last->next : list.first) = node;
  list.last = node;
  node->list = &list;
}

void list_unlink(holder* node) {
  holder_list* list = node->list;
  if (!list) return;
  (node->previous ? node->previous->next : list->first) = node->next;
  (node->next ? node->next->previous : list->last) = node->previous;
  node->next = node->previous = nullptr;
  node->list = nullptr;
}

bool regions_overlap(uint32_t a, uint32_t size_a, uint32_t b, uint32_t size_b) {
  int64_t last_a = int64_t(a) + size_a - 1;
  int64_t last_b = int64_t(b) + size_b - 1;
  return !(int64_t(a) > last_b || int64_t(b) > last_a);
}

bool node_overlaps_region(holder* node, int32_t disk_handle, uint32_t start, uint32_t size) {
  stddisk* disk = node->get_disk();
  return disk && disk->handle == disk_handle &&
         regions_overlap(node->start, node->size, start, size);
}

bool fits_alignment(stddisk& disk, uint32_t start, uint32_t size) {
  uint32_t aligned = start;
  if (!align_sector(kCylinderStartOrNext, aligned, geometry_of(disk))) return false;
  return uint64_t(start) + size - 1 >= aligned;
}

bool usable_free_region(holder* node) {
  stddisk* disk = node->get_disk();
  if (!node->is_free() || !disk) return false;
  if (!disk->get_align_check() && !disk->get_option_byte3()) return true;
  return fits_alignment(*disk, node->start, node->size);
}

void bind_volume_ref(holder* node, vol_handler* volume) {
  release_volume(node->volume);
  node->volume = volume;
  if (volume) volume->owner_handle = node->get_handle();
}

// ---- holder

holder::holder(stddisk* owner, uint32_t first, uint32_t sectors, uint8_t entry, table_holder* table)
    : start(first), size(sectors), index(entry), parent(table), disk(owner) {}

holder::holder(const holder& region)
    : start(region.start),
      size(region.size),
      index(region.index),
      parent(region.parent),
      disk(region.disk),
      extent_count(region.extent_count) {
  if (region.extents) {
    extents.reset(new extent_record[extent_count]);
    std::memcpy(extents.get(), region.extents.get(), sizeof(extent_record) * extent_count);
  }
}

holder::~holder() {
  forget_pending_node(this);
  list_unlink(this);
  bind_volume_ref(this, nullptr);
}

void holder::switch_handler(bool) {}
void holder::remove_partition(bool, bool, removal_record*, bool) {}
uint32_t holder::get_link() { return 0; }
int32_t holder::get_handle() { return 0; }
stddisk* holder::get_disk() { return disk; }

vol_handler* holder::open_range_volume(uint32_t first, uint32_t count) {
  if (!disk || count == 0 || uint64_t(first) + count > size) return nullptr;
  auto* volume = new range_volume(disk);
  bind_volume_region(volume, disk, start + first, count);
  return volume;
}

const char16_t* holder::get_volume_text() { return nullptr; }
uint8_t holder::get_os_letter(int) { return 32; }
uint32_t holder::get_os_value(int) { return 0; }
uint8_t holder::get_letter_override() { return 0; }
uint8_t holder::get_archive_byte() { return 0; }
uint32_t holder::get_extra_value(int) { return 0; }
table_entry* holder::get_entries() { return nullptr; }

uint8_t holder::get_type() {
  if (!disk) return 0;
  if (!parent) return is_table() ? disk->get_lba_mode() : 0;
  return parent->entries[index].type;
}

uint8_t holder::get_backup_lock_flag() { return 0; }
holder_user_data* holder::get_user_data() { return nullptr; }
uint8_t holder::get_letter() { return 0; }
const uint8_t* holder::get_volume_name() { return volume ? volume->get_aux_block2() : nullptr; }
bool holder::is_dirty() { return false; }
bool holder::is_active() { return is_primary() && (parent_entry()->boot_flag & 0x80); }
bool holder::is_free() { return true; }
uint32_t holder::get_hide_state() { return parent ? parent_entry()->hide_state : 0; }
bool holder::is_partition() { return false; }
bool holder::is_primary() { return parent && !parent->parent; }
bool holder::is_table() { return false; }
bool holder::is_table_read() { return false; }
bool holder::is_table_node() { return false; }
void holder::set_active(bool) {}
void holder::set_link(uint32_t) {}
void holder::set_handle(int32_t) {}
void holder::next_letter(int, uint8_t&, uint32_t) {}
void holder::set_os_letter(int, uint8_t, uint32_t) {}
void holder::set_letter_override(uint8_t) {}
void holder::set_archive_byte(uint8_t) {}
void holder::set_backup_lock_flag(uint8_t) {}
void holder::set_hidden(bool) {}
void holder::set_user_data(holder_user_data*) {}
void holder::set_letter(uint8_t) {}
void holder::set_letter_kept(uint8_t letter) { set_letter(letter); }
void holder::set_dirty(bool) {}

void holder::accept_table() {
  state_flags &= ~uint32_t(kHolderNoSignature);
  mark_table_read();
  refresh_computer(computer());
}

void holder::bind_volume(bool, vol_handler*, uint8_t) {}
void holder::change_letter(uint8_t, bool) {}
void holder::reset_letters() {}
void holder::set_extra_value(int, uint32_t) {}
void holder::take_extra_value(int, uint32_t*) {}
void holder::mark_table_read() {}

table_entry* holder::parent_entry() { return parent ? &parent->entries[index] : nullptr; }

da_computer* holder::computer() { return disk ? disk->computer : nullptr; }

extent_record holder::extent(uint32_t i) {
  if (extents && i < extent_count) return extents[i];
  return {uint32_t(disk ? disk->handle : 0), 0, start, 0, size, 0};
}

// ---- partition_holder

partition_holder::partition_holder(stddisk* owner, uint32_t first, uint32_t sectors, uint8_t entry,
                                   table_holder* table, int32_t partition_handle)
    : holder(owner, first, sectors, entry, table), handle(partition_handle) {
  letters.fill(kNoLetter);
}

// Before the member virt_fs goes, so that a pending edit holding it lets go of it too.
partition_holder::~partition_holder() { forget_pending_node(this); }

uint32_t partition_holder::get_link() { return link; }
int32_t partition_holder::get_handle() { return handle; }

uint8_t partition_holder::get_os_letter(int set) {
  if (set < 8) return letters[set & 7];
  da_computer* owner = computer();
  int mapped =
      (!owner || (owner->options & kComputerLettersToSet8)) ? 8 : int(owner->current_letter_set);
  if (mapped > 7 && letter_override) return letter_override;
  return letters[mapped > 8 ? 8 : mapped];
}

uint32_t partition_holder::get_os_value(int set) { return letter_values[set > 8 ? 8 : set]; }
uint8_t partition_holder::get_letter_override() { return letter_override; }
uint32_t partition_holder::get_extra_value(int i) { return extra_values[i % 3]; }
uint8_t partition_holder::get_backup_lock_flag() { return backup_lock_flag; }
holder_user_data* partition_holder::get_user_data() { return user_data.get(); }
uint8_t partition_holder::get_letter() { return letters[8]; }
bool partition_holder::is_free() { return false; }
bool partition_holder::is_partition() { return true; }
bool partition_holder::is_table_node() { return true; }
void partition_holder::set_link(uint32_t value) { link = value; }
void partition_holder::set_handle(int32_t value) { handle = value; }

void partition_holder::next_letter(int set, uint8_t& cursor, uint32_t value) {
  uint8_t letter = kNoLetter;
  if ((set != 0 && cursor <= 'Z') || (set == 0 && cursor < 'Y')) letter = cursor++;
  set_os_letter(set, letter, value);
}

void partition_holder::set_os_letter(int set, uint8_t letter, uint32_t value) {
  if (set < 0 || set > 8) return;
  letters[set] = letter;
  letter_values[set] = value;
}

void partition_holder::set_letter_override(uint8_t letter) { letter_override = letter; }
void partition_holder::set_backup_lock_flag(uint8_t flag) { backup_lock_flag = flag; }
void partition_holder::set_user_data(holder_user_data* data) { user_data.reset(data); }

void partition_holder::set_letter(uint8_t letter) {
  letters[8] = letter;
  letter_values[8] = 0;
}

void partition_holder::reset_letters() {
  for (int set = 0; set < 8; ++set) {
    letters[set] = kNoLetter;
    letter_values[set] = 0;
  }
  extra_values = {0xFFFF, 0xFFFF, 0xFFFF};
}

void partition_holder::set_extra_value(int i, uint32_t value) {
  if (i >= 0 && i < 3) extra_values[i] = value;
}

void partition_holder::take_extra_value(int i, uint32_t* counters) {
  if (i < 0 || i >= 3) return;
  extra_values[i] = counters[i]++;
}

// ---- table_holder

table_holder::table_holder(stddisk* owner, uint32_t sector, uint8_t entry, table_holder* table)
    : holder(owner, sector, 1, entry, table) {}

uint32_t table_holder::get_extra_value(int i) {
  return (i == 0 && is_primary()) ? uint32_t(index) + 1 : 0;
}

table_entry* table_holder::get_entries() { return entries.data(); }
bool table_holder::is_dirty() { return dirty; }
bool table_holder::is_free() { return false; }
bool table_holder::is_table() { return true; }
bool table_holder::is_table_read() { return table_read; }
bool table_holder::is_table_node() { return true; }
void table_holder::set_dirty(bool on) { dirty = on; }
void table_holder::mark_table_read() { table_read = 1; }

// ---- holder_easy_vol

holder_easy_vol::holder_easy_vol(stddisk* volume_disk, vol_handler* bound, uint32_t last_sector)
    : partition_holder(volume_disk, 0, last_sector + 1, 0, nullptr, next_made_handle()) {
  bind_volume_ref(this, bound);
}

void holder_easy_vol::switch_handler(bool resume) { suspended = !resume; }

// ---- copies

holder* tree_copy(holder* source, stddisk* disk, table_holder* parent) {
  holder* copy;
  bool same_disk = source->disk == disk;
  if (source->is_table()) {
    auto* table_source = static_cast<table_holder*>(source);
    auto* table = new table_holder(disk, source->start, source->index, parent);
    table->table_read = table_source->table_read;
    table->entries = table_source->entries;
    for (table_entry& entry : table->entries) entry.child = nullptr;
    copy = table;
  } else if (source->is_partition()) {
    int32_t handle = same_disk ? source->get_handle() : next_made_handle();
    auto* partition =
        new partition_holder(disk, source->start, source->size, source->index, parent, handle);
    partition->set_letter(source->get_letter());
    copy = partition;
  } else {
    copy = new holder(disk, source->start, source->size, source->index, parent);
  }
  copy->state_flags = source->state_flags;
  if (same_disk && source->volume) {
    ++source->volume->references;
    bind_volume_ref(copy, source->volume);
  }
  return copy;
}
