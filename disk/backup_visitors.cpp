// The visitors of a backup run and of its description, and commands 22 and 99..106.

#include <memory>

#include "disk/api_message.h"
#include "disk/backup.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/holder.h"
#include "disk/loader_record.h"
#include "disk/partition_parameter_block.h"
#include "disk/snapshot_volume.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

constexpr uint8_t kReadErrorCode = 3;
const char kReadErrorText[] = "Read error";

constexpr uint32_t kLockForBackup = 3;
constexpr uint32_t kReleaseAfterBackup = 1;

bool cancelled() { return da_cancel_requested(); }

bool access_locked(holder* node) { return is_access_locked(node_lock_mode(node)); }

// The target lies on one of the node's disks.
bool shares_disk(holder* node, holder* target) {
  if (!target) return false;
  for (uint32_t i = 0; i < node->extents_count(); ++i)
    for (uint32_t j = 0; j < target->extents_count(); ++j)
      if (node->extent(i).disk_handle == target->extent(j).disk_handle) return true;
  return false;
}

// Sectors given up by a skip answer leave zeros in the image: the user hears of it, and the backup
// goes on.
void report_skipped_reads(stddisk* disk, int partition_handle) {
  if (!disk || disk->skipped_reads() == 0) return;
  call_hook_error(disk->handle, partition_handle, 100, kReadErrorCode,
                  reinterpret_cast<intptr_t>(kReadErrorText), 0);
}

class da_backup_count_checks_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder* node) override {
    virt_fs* fs = node_fs(node);
    if (fs && access_locked(node) && fs->probe_due()) ++step_progress.total;
    return false;
  }
};

class da_backup_check_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder* node) override {
    virt_fs* fs = node_fs(node);
    if (!fs || !access_locked(node)) return false;
    bool done = false;
    fs->probe(true, false, done);
    return cancelled();
  }
};

class da_backup_prepare_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder* node) override {
    virt_fs* fs = node_fs(node);
    if (fs && fs->record)
      sink->prepare_partition(*fs->record, build_partition_info(node, fs->record));
    return false;
  }
};

class da_backup_main_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;

  bool visit_disk(stddisk* disk) override {
    const uint32_t level = disk_backup_level(disk);
    if (!level || !disk->get_partition_root()) return false;
    call_hook_status(101);
    uint32_t count = 0;
    std::unique_ptr<region[]> sectors = region_list(*disk, level >= 2, count);
    disk->clear_skipped();
    message = sink->BackupHardDisk(build_disk_parameters(disk), disk, sectors.get(), count,
                                   &da_engine.cancel_flag, call_hook_progress,
                                   target && target->disk == disk);
    report_skipped_reads(disk, 0);
    if (message) failed_disk = disk->handle;
    return message != nullptr;
  }

  bool visit_partition(holder* node) override {
    virt_fs* fs = node_fs(node);
    if (!fs || !fs->record) return false;
    call_hook_status(104);
    fs_record& record = *fs->record;
    loader_record_result loader;
    if (lookup_loader_record(loader, node, false) && loader.holds_record())
      record.set_word(kBlockTrackedSectors, loader.sector);
    const partition_info info = build_partition_info(node, &record);
    const bool holds_target = shares_disk(node, target);
    node->disk->clear_skipped();
    snapshot_volume* view =
        node->volume ? node->volume->open_snapshot(!sink->wants_locked_volumes()) : nullptr;
    if (view) {
      message = sink->BackupPartition(view, record, info, call_hook_progress, holds_target);
      delete view;
    } else {
      lock_partition_volume(node, kLockForBackup, false);
      message = sink->BackupPartitionDirect(record, info, call_hook_progress, holds_target);
      unlock_partition_volume(node, kReleaseAfterBackup);
    }
    report_skipped_reads(node->disk, node->get_handle());
    if (message) {
      failed_disk = node->disk->handle;
      failed_partition = node->get_handle();
    }
    return message != nullptr;
  }

  const uint8_t* message = nullptr;
  int failed_disk = 0;
  int failed_partition = 0;
};

class da_backup_count_locks_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder* node) override {
    if (node_lock_mode(node) == 0) ++lock_progress.total;
    return false;
  }
};

class da_backup_lock_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder* node) override {
    lock_partition_volume(node, kLockForBackup, false);
    const uint32_t mode = node_lock_mode(node);
    const bool read_only = (mode & kLockAccess) && !(mode & (kLockWrite | kLockForced));
    node->set_backup_lock_flag(read_only ? 1 : 0);
    return cancelled();
  }
};

da_item* snapshot_item(int code, holder* node, uint32_t weight, uint32_t level) {
  auto* item = new da_item;
  item->code = code;
  item->first = new partition_copy(node, nullptr);
  item->second = new partition_copy(node, nullptr);
  item->weight = weight;
  item->words[0] = item->words[1] = intptr_t(level);
  return item;
}

class da_backup_op_loop : public da_backup_base_loop {
 public:
  using da_backup_base_loop::da_backup_base_loop;
  bool visit_disk(stddisk* disk) override {
    const uint32_t level = disk_backup_level(disk);
    holder* root = disk->get_partition_root();
    if (!level || !root) return false;
    const uint64_t total = region_total(*disk, level >= 2);
    da_items_append(snapshot_item(101, root, uint32_t(total), level));
    return false;
  }
  bool visit_partition(holder* node) override {
    if (!node_fs(node)) return false;
    const uint32_t level = effective_backup_level(node);
    da_items_append(snapshot_item(104, node, level >= 2 ? node->size : 0, level));
    return false;
  }
};

void finish_step_count() {
  if (step_progress.total) call_hook_step_progress(0, 0, step_progress.total, step_progress.total);
  step_progress = {};
}

void lock_step(backup_sink* sink) {
  if (!sink->wants_locked_volumes()) return;
  lock_progress = {};
  da_backup_count_locks_loop counter(sink);
  plain_backup_walk(counter);
  da_backup_lock_loop locker(sink);
  plain_backup_walk(locker);
  if (lock_progress.total) call_hook_lock_progress(0, lock_progress.total, lock_progress.total);
  lock_progress = {};
}

void check_file_systems(backup_sink* sink) {
  step_progress = {};
  da_backup_count_checks_loop counter(sink);
  plain_backup_walk(counter);
  da_backup_check_loop checker(sink);
  plain_backup_walk(checker);
  finish_step_count();
}

// Every partition's and disk's level back to 0; release_marked first gives back the locks the
// run took on the marked partitions.
void clear_levels(bool release_marked) {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      for (holder* node = disk->partitions.first; node; node = node->next) {
        if (!node->is_partition()) continue;
        if (release_marked && effective_backup_level(node))
          unlock_partition_volume(node, kReleaseAfterBackup);
        node->set_link(0);
      }
      disk->backup_level = 0;
    }
}

struct run_result {
  const uint8_t* message = nullptr;
  int disk = 0;
  int partition = 0;
};

run_result image_everything(backup_sink* sink) {
  run_result result;
  if (!da_backup.lock_object) lock_step(sink);
  if (!cancelled()) check_file_systems(sink);
  if (!cancelled()) {
    da_backup_prepare_loop preparer(sink);
    plain_backup_walk(preparer);
    result.message = sink->end_preparation();
  }
  if (!result.message && !cancelled()) {
    if (da_backup.image_options) sink->SetOptions(da_backup.image_options);
    da_backup_main_loop imager(sink);
    ordered_backup_walk(imager);
    result = {imager.message, imager.failed_disk, imager.failed_partition};
  }
  da_backup.lock_object = nullptr;
  // A cancel from below ends the run as the user's cancel does: no archive is closed half-made.
  if (is_cancel_message(result.message)) {
    da_set_cancel(true);
    result.message = nullptr;
  }
  if (!result.message && !cancelled()) {
    if (da_backup.total_weight) call_hook_status(99);
    call_hook_backup_start();
    result.message = sink->Finish();
  }
  return result;
}

void run_backup(backup_sink* sink) {
  da_engine.probe_message = nullptr;
  run_result result;
  if (!sink) {
    da_engine.last_error = kDaBackupLock;
  } else {
    result = image_everything(sink);
    delete sink;
  }
  clear_levels(true);
  if (!report_api_message(result.message, result.disk, result.partition, 100, kDaBackupStep))
    return;
  da_engine.probe_message = result.message;
}

void describe(bool on) {
  da_items_clear();
  da_engine.locked_volumes = 0;
  if (!on) return;
  da_backup_op_loop describer(da_backup.lock_object);
  ordered_backup_walk(describer);
  if (!da_backup.total_weight) return;
  auto* item = new da_item;
  item->code = 99;
  item->weight = uint32_t(da_backup.total_weight);
  da_items_append(item);
}

void reset_backup() {
  backup_release_settings();
  clear_levels(false);
}

}  // namespace

void backup_command(int code, intptr_t value) {
  switch (code) {
    case 22:
      reset_backup();
      return;
    case 99:
      da_backup.total_weight = int(value);
      return;
    case 100:
      run_backup(reinterpret_cast<backup_sink*>(value));
      return;
    case 101:
      if (stddisk* disk = current_disk_object()) disk->backup_level = uint32_t(value);
      return;
    case 102:
      describe(value != 0);
      return;
    case 103:
      delete[] da_backup.image_options;
      da_backup.image_options = reinterpret_cast<uint32_t*>(value);
      return;
    case 104:
      if (holder* node = da_engine.current_partition) node->set_link(uint32_t(value));
      return;
    case 105:
      da_backup.lock_object = reinterpret_cast<backup_sink*>(value);
      lock_step(da_backup.lock_object);
      return;
    case 106:
      da_engine.rate_divisor = int(value);
      return;
  }
}
