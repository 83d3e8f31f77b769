#include "disk/fs_scan.h"

#include "core/byte_order.h"
#include "disk/archive_computer.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/letter_reservation.h"
#include "disk/loader_record.h"
#include "disk/partition_parameter_block.h"
#include "disk/speed_test.h"
#include "disk/stddisk.h"

namespace {

// What the scan does for one partition.
struct scan_options {
  int bind_mode;
  bool speed_tests;
};

// A partition mark of 3 stands for none.
bool scan_marked(holder* node) {
  uint8_t own = node->marked == 3 ? 0 : node->marked;
  stddisk* disk = node->get_disk();
  return own != 0 || (disk && disk->marked != 0);
}

scan_options options_for(holder* node, bool probe_again) {
  const bool marked = probe_again && scan_marked(node);
  const int flags = da_engine.init_flags;
  return {marked || !(flags & kInitScanWithoutLocks) ? 1 : 0,
          marked || !(flags & kInitNoSpeedTests)};
}

// The partition under edit carries the pending operation's virt_fs, which the scan must neither
// delete nor overwrite.
bool scanned(holder* node) {
  return node->is_partition() && node->get_disk() && node != pending_holder();
}

// The same condition as get_or_create_fs_record's bind: the record comes new, or the mode asks
// for one that was neither loaded nor queried under a lock.
bool needs_probing(fs_record* reported, int bind_mode) {
  return !reported || (bind_mode && !reported->loaded() && !reported->locked);
}

// A virt_fs keeps only the listed record that get_or_create would give its node again; without
// one it goes, and the work pass makes it anew.
void drop_stale_state(holder* node, fs_record* reported) {
  virt_fs* fs = node_fs(node);
  if (!fs) return;
  if (fs->record && !(fs_record_listed(fs->record) && fs->record == reported)) {
    if (fs_record_listed(fs->record)) delete_fs_record(fs->record);
    fs->record = nullptr;
  }
  if (!fs->record) node->set_user_data(nullptr);
}

int count_pass(bool probe_again) {
  int total = 0;
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    refresh_computer(computer, false, nullptr, 1);
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      for (holder* node = disk->partitions.first; node; node = node->next) {
        if (!scanned(node)) continue;
        const scan_options options = options_for(node, probe_again);
        if (options.speed_tests && disk_due_for_speed_test(node, false)) ++total;
        fs_record* reported = find_node_fs_record(node);
        if (needs_probing(reported, options.bind_mode)) ++total;
        drop_stale_state(node, reported);
      }
    }
  }
  return total;
}

// The region a logical partition occupies starts at its extended boot record.
void partition_slot(holder* node, uint32_t& start, uint32_t& size) {
  start = node->start;
  size = node->size;
  table_holder* table = node->parent;
  if (!table || !table->parent || table->start >= node->start) return;
  start = table->start;
  size = node->start + node->size - table->start;
}

void set_word(virt_fs& fs, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(fs.params.data() + offset, value);
}

void describe_new_state(virt_fs& fs, holder* node) {
  fs.format.fs_type = block_word(fs.params.data(), kBlockFsType);
  fs.loader_byte = is_loader_partition(node) ? 1 : 0;
  const uint8_t letter = node->get_letter();
  fs.letter = is_drive_letter(letter) ? letter : 0;
  fs.letter_given = letter_given_byte(node, fs.letter != 0);
  uint32_t start = 0;
  uint32_t size = 0;
  partition_slot(node, start, size);
  set_word(fs, kBlockStartSector, start);
  set_word(fs, kBlockRegionSectors, size);
}

class work_pass {
 public:
  work_pass(int total, bool probe_again) : total_(total), probe_again_(probe_again) {}

  void run() {
    for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
      for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
        for (holder* node = disk->partitions.first; node; node = node->next)
          if (scanned(node)) scan(node);
  }

  // The steps the passes counted but did not take are reported all the same, and the last one
  // closes the set.
  void report_remaining() {
    while (step_ != 0 && step_ <= total_) report(0);
  }

 private:
  void report(int handle) { call_hook_step_progress(handle, 1, step_++, total_); }

  void scan(holder* node) {
    const scan_options options = options_for(node, probe_again_);
    if (options.speed_tests) {
      if (stddisk* disk = disk_due_for_speed_test(node, true)) {
        report(0);
        speed_test(*disk);
      }
    }
    const bool needed = needs_probing(find_node_fs_record(node), options.bind_mode);
    if (needed) report(node->get_handle());
    virt_fs* fs = node_fs(node);
    const bool made = !fs;
    if (made) {
      fs = new virt_fs;
      node->set_user_data(fs);
    }
    fs->record = get_or_create_fs_record(node, &da_engine.cancel_flag, options.bind_mode);
    if ((needed || made) && fs->record) fs->params = fs->record->params;
    if (made) describe_new_state(*fs, node);
  }

  int total_;
  bool probe_again_;
  int step_ = 0;
};

}  // namespace

int count_due_probes(stddisk* disk) {
  int due = 0;
  for (holder* node = disk ? disk->partitions.first : nullptr; node; node = node->next) {
    if (!node->is_partition() || is_archive_partition(node)) continue;
    virt_fs* fs = node_fs(node);
    if (fs && fs->probe_due()) ++due;
  }
  return due;
}

uint8_t letter_given_byte(holder* partition, bool has_letter) {
  const bool hidden = partition->get_hide_state() != 0;
  return (hidden || !gets_automatic_letter(partition->get_type())) == has_letter ? 1 : 0;
}

void fs_scan_all(bool probe_again) {
  work_pass pass(count_pass(probe_again), probe_again);
  pass.run();
  pass.report_remaining();
  da_register_view_options();
}

bool load_disk_details(stddisk* disk) { return load_disk_details(disk, true); }

bool load_disk_details(stddisk* disk, bool stop_on_cancel) {
  const int total = count_due_probes(disk);
  step_progress = {0, total};
  for (holder* node = disk ? disk->partitions.first : nullptr; node; node = node->next) {
    if (!node->is_partition() || is_archive_partition(node)) continue;
    if (virt_fs* fs = node_fs(node)) {
      bool done = false;
      fs->probe(true, false, done);
    }
    if (stop_on_cancel && da_cancel_requested()) break;
  }
  if (total != 0) {
    call_hook_step_progress(0, 0, total, total);
    step_progress = {};
  }
  return !(stop_on_cancel && da_cancel_requested());
}
