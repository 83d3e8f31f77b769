#include "disk/archive_computer.h"

#include <cstring>

#include "core/byte_order.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/fs_services.h"
#include "disk/linux_disk.h"
#include "disk/partition_parameter_block.h"
#include "disk/partition_walker.h"
#include "disk/pending_operation.h"
#include "disk/sector_buffer.h"
#include "disk/wide_text.h"

namespace {

constexpr uint8_t kCurrentLetterUnset = 0x7F;
constexpr int kEighthLetterSet = 7;
constexpr int kCurrentLetter = 8;
constexpr uint8_t kSectorCopyItem = 1;
// A computer or partition that lost its archive reads nothing.
const char kNoArchiveMessage[] = "\003Read error";

// A disk item's UTF-16 name as the 0-ended little-endian block the disk keeps.
std::unique_ptr<uint8_t[]> name_block(const std::array<char16_t, 256>& name) {
  const size_t units = wide_text_length(name.data());
  auto block = std::make_unique<uint8_t[]>((units + 1) * 2);
  for (size_t i = 0; i <= units; ++i)
    Processor::StoreLe<uint16_t>(&block[2 * i], i < units ? uint16_t(name[i]) : 0);
  return block;
}

// Walking back from the last disk past the disks of the same set with larger numbers.
stddisk* disk_to_insert_after(da_computer& computer, const archive_disk& disk) {
  stddisk* at = computer.last_disk;
  while (at) {
    auto* other = static_cast<archive_disk*>(at);
    if (other->backup_set != disk.backup_set || other->archive_number <= disk.archive_number) break;
    at = at->previous_disk;
  }
  return at;
}

// What one pass over the items builds on.
struct archive_build {
  archive_computer* computer;
  const cancel_byte* cancel;
  uint32_t backup_set = 0;
  archive_disk* current = nullptr;
};

void add_disk_item(archive_build& build, uint32_t item) {
  auto* disk = new archive_disk(build.computer, true, item, build.backup_set);
  build.computer->insert_disk_after(disk, disk_to_insert_after(*build.computer, *disk));
  build.current = disk;
}

// Partition items before any disk item of their backup set go onto a disk made up for them; one
// of an earlier set would hide them behind the backup-set filter.
void add_partition_item(archive_build& build, uint32_t item) {
  if (!build.current || build.current->backup_set != build.backup_set) {
    build.current = new archive_disk(build.computer, false, 0, build.backup_set);
    build.computer->append_disk(build.current);
  }
  auto* node = new archive_holder(build.current, *build.computer->reader, item, build.cancel);
  list_insert_sorted(build.current->partitions, node);
}

void forget_record_in_tree(holder* node, const fs_record* record) {
  if (!node) return;
  if (virt_fs* fs = node_fs(node); fs && fs->record == record) fs->record = nullptr;
  table_entry* entries = node->is_table() ? node->get_entries() : nullptr;
  for (int i = 0; entries && i < 4; ++i) forget_record_in_tree(entries[i].child, record);
}

// A copy's new partition takes its source's record along while the operation is previewed; the
// record of an archive partition goes with its archive, and no other node may keep it.
void forget_record(const fs_record* record) {
  if (!record) return;
  if (da_pending.pending_fs && da_pending.pending_fs->record == record)
    da_pending.pending_fs->record = nullptr;
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      for (holder* node = disk->partitions.first; node; node = node->next)
        if (virt_fs* fs = node_fs(node); fs && fs->record == record) fs->record = nullptr;
      table_holder** current = disk->current_root_slot();
      table_holder** saved = disk->saved_root_slot();
      if (current) forget_record_in_tree(*current, record);
      if (saved) forget_record_in_tree(*saved, record);
    }
  }
}

}  // namespace

// ---- archive_computer

archive_computer::archive_computer(archive_reader* owned_reader) : reader(owned_reader) {
  live = 0;
  write_allowed = 0;
}

archive_computer::~archive_computer() { delete_all_disks(); }

bool archive_computer::is_real() { return false; }

// ---- arc_pln_disk

arc_pln_disk::arc_pln_disk(std::unique_ptr<simpledisk> sectors) : stream(std::move(sectors)) {
  set_sector_size(*this, stream->sector_size);
  last_sector = stream->last_sector;
  sectors_per_track = stream->sectors_per_track;
  highest_head = stream->highest_head;
  cylinders = stream->cylinders;
  has_table = 1;
}

arc_pln_disk::~arc_pln_disk() = default;

bool arc_pln_disk::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                             uint32_t& done) {
  done = count;
  return stream && stream->sector_op(op, first, buffer, count, done);
}

// ---- archive_disk

archive_disk::archive_disk(archive_computer* owner, bool from_item, uint32_t item, uint32_t set)
    : has_item(from_item ? 1 : 0), item_index(item), backup_set(set) {
  computer = owner;
  if (!from_item) return;
  archive_disk_record record;
  if (!owner->reader->GetDiskItem(item, record)) take_parameters(record);
}

archive_disk::~archive_disk() {
  if (plain_view) plain_view->drop_partition_tree();
}

void archive_disk::take_parameters(const archive_disk_record& record) {
  archive_number = record.index;
  volume_disk = record.volume_disk;
  last_sector = record.last_sector;
  sectors_per_track = record.sectors_per_track;
  highest_head = record.highest_head;
  cylinders = record.cylinders;
  set_sector_size(*this, record.sector_size);
  if (record.bios_known) {
    bios_number_known = 1;
    bios_number = record.bios_number;
  }
  channel = record.bus[0];
  controller = record.bus[1];
  unit = record.bus[2];
  bus_kind = record.bus[3];
  model_text = fold_model_text(record.model.data(), strnlen(record.model.data(), 64));
  physical = record.stored_sectors != 0 ? 1 : 0;
  stored_sectors = record.stored_sectors;
  computer->value_108 = record.computer_word;
  if (record.name[0] && !aux_block2) aux_block2 = name_block(record.name);
}

bool archive_disk::device_op(int32_t op, uint32_t, void*, uint32_t, uint32_t&) {
  return op == kSectorRereadTable;
}

int32_t archive_disk::get_index() { return int32_t(archive_number); }
bool archive_disk::is_physical() { return physical; }
bool archive_disk::is_volume_disk() { return volume_disk; }

// ---- archive_holder

archive_holder::archive_holder(archive_disk* owner, archive_reader& reader, uint32_t item,
                               const cancel_byte* cancel)
    : partition_holder(owner, 0, 0, 0, nullptr, next_read_handle()), item_index(item) {
  auto* fs = new virt_fs;
  auto* file_system = new fs_record;
  file_system->holder = this;
  file_system->owner = fs;
  fs->record = file_system;
  resizer::PartitionParameters block{};
  read_result = reader.GetPartitionItem(item, block, record);
  file_system->cancel_flag = cancel;
  if (!read_result) {
    start = block.startSector;
    size = block.regionSectors;
    for (int set = 0; set < kEighthLetterSet + 1; ++set)
      letters[size_t(set)] = record[kInfoLetters + size_t(set)];
    const uint8_t current = record[kInfoLetters + kCurrentLetter];
    letters[kCurrentLetter] = current == kCurrentLetterUnset ? letters[kEighthLetterSet] : current;
    for (int i = 0; i < 3; ++i)
      extra_values[size_t(i)] =
          Processor::LoadLe<uint32_t>(&record[kInfoExtraValues + 4 * size_t(i)]);
  }
  block.disk = owner;
  partition_api().store_block(block, file_system->params.data());
  file_system->extra = fs_extra_of(this);
  fs->params = file_system->params;
  set_user_data(fs);
}

archive_holder::~archive_holder() {
  if (virt_fs* fs = node_fs(this)) {
    forget_record(fs->record);
    delete fs->record;
    fs->record = nullptr;
  }
  set_user_data(nullptr);
}

stddisk* archive_holder::get_disk() { return nullptr; }

const char16_t* archive_holder::get_volume_text() {
  return reinterpret_cast<const char16_t*>(&record[kInfoVolumeGuid]);
}

uint8_t archive_holder::get_os_letter(int set) {
  return archive_letter ? archive_letter : partition_holder::get_os_letter(set);
}

uint8_t archive_holder::get_archive_byte() { return archive_letter; }
void archive_holder::set_archive_byte(uint8_t value) { archive_letter = value; }
uint8_t archive_holder::get_type() { return record[kInfoType]; }
bool archive_holder::is_table_node() { return get_type() != 0; }

const uint8_t* archive_holder::get_volume_name() {
  const uint8_t* name = &record[kInfoVolumeName];
  return Processor::LoadLe<uint16_t>(name) != 0 ? name : nullptr;
}

bool archive_holder::is_active() { return record[kInfoActive] != 0; }
uint32_t archive_holder::get_hide_state() {
  return Processor::LoadLe<uint32_t>(&record[kInfoHideState]);
}
bool archive_holder::is_primary() { return record[kInfoPrimary] != 0; }

// ---- lookups

archive_computer* open_archive(archive_reader* reader, const cancel_byte* cancel) {
  if (!reader) return nullptr;
  auto* computer = new archive_computer(reader);
  archive_build build{computer, cancel};
  const uint32_t items = reader->GetItemCount();
  for (uint32_t item = 0; item < items; ++item) {
    switch (reader->GetItemKind(item)) {
      case kArchiveBackupSet:
        build.backup_set = item;
        computer->last_backup_set = int32_t(item);
        break;
      case kArchiveDisk:
        add_disk_item(build, item);
        break;
      case kArchivePartition:
        add_partition_item(build, item);
        break;
      default:
        break;
    }
  }
  computer->options |= kComputerLettersToSet8;
  computer->register_computer();
  return computer;
}

archive_computer* as_archive_computer(da_computer* computer) {
  return dynamic_cast<archive_computer*>(computer);
}

archive_reader* archive_reader_of(da_computer* computer) {
  archive_computer* archive = as_archive_computer(computer);
  return archive ? archive->reader.get() : nullptr;
}

archive_reader* archive_reader_of(holder* partition) {
  return is_archive_partition(partition) ? archive_reader_of(partition->computer()) : nullptr;
}

bool is_archive_partition(holder* partition) {
  return dynamic_cast<archive_holder*>(partition) != nullptr;
}

uint32_t archive_item_index(holder* partition) {
  auto* node = dynamic_cast<archive_holder*>(partition);
  return node ? node->item_index : 0;
}

bool is_archive_fs_item(holder* partition) {
  auto* node = dynamic_cast<archive_holder*>(partition);
  return node && node->record[kInfoSectorCopy] != kSectorCopyItem;
}

bool is_archive_disk(stddisk* disk) { return dynamic_cast<archive_disk*>(disk) != nullptr; }

bool disk_has_item(stddisk* disk) {
  auto* archive = dynamic_cast<archive_disk*>(disk);
  return archive && archive->has_item;
}

uint32_t disk_item_index(stddisk* disk) {
  auto* archive = dynamic_cast<archive_disk*>(disk);
  return archive ? archive->item_index : 0;
}

plain_disk* archive_plain_view(stddisk* disk) {
  auto* archive = dynamic_cast<archive_disk*>(disk);
  if (!archive) return nullptr;
  if (archive->plain_view) return archive->plain_view.get();
  archive_reader* reader = archive_reader_of(archive->computer);
  if (!archive->has_item || !reader) return nullptr;
  std::unique_ptr<simpledisk> stream = reader->OpenDiskStream(archive->item_index);
  if (!stream) return nullptr;
  archive->plain_view = std::make_unique<arc_pln_disk>(std::move(stream));
  partition_walker walker(archive->plain_view.get(), kWalkVisitOnly | kWalkNoHandles);
  walk_all(walker);
  return archive->plain_view.get();
}

stddisk* read_disk_of(stddisk* disk) {
  plain_disk* view = archive_plain_view(disk);
  return view ? view : disk;
}

const uint8_t* load_archive_partition(fs_record& record) {
  auto* node = dynamic_cast<archive_holder*>(record.holder);
  archive_reader* reader = archive_reader_of(node);
  if (!reader) return reinterpret_cast<const uint8_t*>(kNoArchiveMessage);
  resizer::PartitionParameters block{};
  block.cancelFlag = record.cancel_flag;
  resizer::ErrorText message = reader->LoadPartitionItem(node->item_index, block);
  block.disk = node->disk;
  partition_api().store_block(block, record.params.data());
  return reinterpret_cast<const uint8_t*>(message);
}

resizer::ErrorText restore_archive_partition(holder* source, resizer::PartitionParameters& target,
                                             resizer::FormatParameters& format) {
  archive_reader* reader = archive_reader_of(source);
  if (!reader) return kNoArchiveMessage;
  return reader->RestorePartition(archive_item_index(source), target, format);
}

// ---- the engine's entry points

bool is_archive_computer(da_computer* computer) { return as_archive_computer(computer); }

uint32_t disk_backup_set(stddisk* disk) {
  auto* archive = dynamic_cast<archive_disk*>(disk);
  return archive ? archive->backup_set : 0;
}

int last_backup_set(da_computer* computer) {
  archive_computer* archive = as_archive_computer(computer);
  return archive ? archive->last_backup_set : -1;
}

int open_archive_computer(intptr_t reader) {
  archive_computer* computer =
      open_archive(reinterpret_cast<archive_reader*>(reader), &da_engine.cancel_flag);
  return computer ? computer->handle : 0;
}

// The archive keeps nothing open for a commit.
void archive_end_of_commit(da_computer*) {}
