#include "disk/disk_lookup.h"

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
#include "files/file_object.h"

stddisk* da_disk_by_handle(int32_t handle) {
  if (!handle) return nullptr;
  for (stddisk* disk = da_next_disk(nullptr); disk; disk = da_next_disk(disk)) {
    if (disk->handle == handle) return disk;
  }
  return nullptr;
}

stddisk* da_next_disk(stddisk* disk) {
  da_computer* computer = first_computer();
  if (disk) {
    if (disk->next_disk) return disk->next_disk;
    computer = disk->computer ? disk->computer->next_computer : nullptr;
  }
  for (; computer; computer = computer->next_computer) {
    if (computer->first_disk) return computer->first_disk;
  }
  return nullptr;
}

stddisk* disk_by_number(da_computer* computer, int32_t number) {
  if (!computer || !number) return nullptr;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (disk->get_number() == number) return disk;
  }
  return nullptr;
}

stddisk* disk_by_signature(da_computer* computer, uint32_t signature, bool* ambiguous) {
  if (!computer) return nullptr;
  stddisk* found = nullptr;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (disk->get_signature() != signature) continue;
    if (!found) {
      found = disk;
      if (!ambiguous) break;
    } else {
      *ambiguous = true;
      break;
    }
  }
  return found;
}

stddisk* disk_by_bios_number(da_computer* computer, uint8_t number) {
  if (!computer) return nullptr;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (disk->bios_number_known && disk->bios_number == number) return disk;
  }
  return nullptr;
}

int32_t computer_handle_of(stddisk* disk) {
  return disk && disk->computer ? disk->computer->handle : 0;
}

int32_t handle_of(stddisk* disk) { return disk ? disk->handle : 0; }

int disk_rank(stddisk* disk, bool bios_first) {
  switch (disk->bus_kind) {
    case 1:
      return bios_first ? 2 : 0;
    case 3:
      return bios_first ? 0 : 1;
    case 4:
      return 3;
    case 7:
      return 4;
    case 8:
      return bios_first ? 1 : 2;
    default:
      return 5;
  }
}

bool disk_before(stddisk* a, stddisk* b, bool bios_first) {
  int rank_a = disk_rank(a, bios_first);
  int rank_b = disk_rank(b, bios_first);
  if (rank_a != rank_b) return rank_a < rank_b;
  if (a->controller != b->controller) return a->controller < b->controller;
  if (a->channel != b->channel) return a->channel < b->channel;
  return a->unit < b->unit;
}

bool disk_before_by_bios(stddisk* a, stddisk* b) {
  if (a->bios_number_known != b->bios_number_known) return a->bios_number_known;
  if (a->bios_number_known) return a->bios_number < b->bios_number;
  return disk_before(a, b, true);
}

holder* holder_iter(holder* node, da_computer* computer) {
  stddisk* disk = nullptr;
  if (node) {
    if (node->next) return node->next;
    // The list the node is in: an archive partition answers no disk, yet sits in one's list.
    disk = node->disk;
  }
  for (;;) {
    if (computer) {
      disk = disk ? disk->next_disk : computer->first_disk;
    } else {
      disk = da_next_disk(disk);
    }
    if (!disk) return nullptr;
    if (disk->partitions.first) return disk->partitions.first;
  }
}

holder* da_holder_by_handle(int32_t handle) {
  if (!handle) return nullptr;
  for (holder* node = holder_iter(nullptr, nullptr); node; node = holder_iter(node, nullptr)) {
    if (node->get_handle() == handle) return node;
  }
  return nullptr;
}

holder* validate_holder(holder* node) {
  for (holder* each = holder_iter(nullptr, nullptr); each; each = holder_iter(each, nullptr)) {
    if (each == node) return node;
  }
  return nullptr;
}

holder* holder_by_extra_value(stddisk* disk, int i, uint32_t value) {
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (node->get_extra_value(i) == value) return node;
  }
  return nullptr;
}

holder* holder_overlapping(stddisk* disk, uint32_t start, uint32_t size) {
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (regions_overlap(node->start, node->size, start, size)) return node;
  }
  return nullptr;
}

namespace {

template <class Match>
holder* find_in_trees(bool saved, Match match, da_computer* computer = nullptr) {
  for (stddisk* disk = computer ? computer->first_disk : da_next_disk(nullptr); disk;
       disk = computer ? disk->next_disk : da_next_disk(disk)) {
    table_holder** slot = saved ? disk->saved_root_slot() : disk->current_root_slot();
    if (!slot || !*slot) continue;
    partition_walker walker(disk, kWalkVisitOnly, slot);
    while (!walker.load()) {
      holder* node = walker.current_type ? walker.current_node() : nullptr;
      if (node && match(node)) return node;
      if (!walker.advance()) break;
    }
  }
  return nullptr;
}

}  // namespace

holder* saved_holder_by_handle(int32_t handle) {
  if (!handle) return nullptr;
  return find_in_trees(true, [&](holder* node) { return node->get_handle() == handle; });
}

holder* FindPartitionHolder(const void* object) {
  if (!object) return nullptr;
  return find_in_trees(false, [&](holder* node) { return node == object; });
}

holder* partition_by_handle(int32_t handle) {
  if (!handle) return nullptr;
  return find_in_trees(
      false, [&](holder* node) { return node->is_partition() && node->get_handle() == handle; });
}

holder* partition_by_volume_number(da_computer* computer, int32_t number) {
  if (!computer || !number) return nullptr;
  return find_in_trees(
      false,
      [&](holder* node) {
        return node->is_partition() && node->volume && node->volume->get_number() == number;
      },
      computer);
}

holder* find_by_loader_request(da_computer* computer, file_object* object) {
  if (!computer || !object) return nullptr;
  gsyp_request request;
  int32_t pending = object->last_error;
  object->last_error = fe_none;
  object->control(&request);
  if (object->last_error != fe_none) return nullptr;
  object->last_error = pending;
  if (request.partition_identity) {
    auto handle = int32_t(request.partition_identity);
    return find_in_trees(
        false, [&](holder* node) { return node->is_partition() && node->get_handle() == handle; },
        computer);
  }
  // The answer's last three words: the device, the start and the size of its region.
  int32_t number =
      computer->find_region(request.device_selector, request.device_major, request.device_minor);
  return partition_by_volume_number(computer, number);
}
