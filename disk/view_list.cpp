#include "disk/view_list.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/stddisk.h"

view_options& global_view_options() {
  static std::unique_ptr<view_options> options = std::make_unique<view_options>();
  return *options;
}

namespace {

bool shown(holder* node, const view_options& options) {
  stddisk* disk = node->get_disk();
  if (!disk || !disk->computer) return false;
  if (options.disk && disk != options.disk) return false;
  if (options.computer && disk->computer != options.computer) return false;
  if (node->is_table() && !options.include_tables && node->state_flags == 0) {
    bool first_ebr = node->parent && !node->parent->parent;
    if (!first_ebr) return false;
  }
  if (node->is_free() && options.exclude_free) return false;
  return true;
}

// 0 partitions, 1 tables, 2 free regions.
int node_class(holder* node) {
  if (node->is_partition()) return 0;
  return node->is_table() ? 1 : 2;
}

uint32_t letter_key(holder* node, const view_options& options) {
  if (options.by_extra_value) return node->get_extra_value(options.extra_index);
  return node->get_os_letter(options.letter_set);
}

// Order within one disk; the "none" values (127, 0xFFFF) sort last either way.
bool before(holder* a, holder* b, const view_options& options) {
  bool down = options.descending;
  switch (options.sort_mode) {
    case 1: {
      if (node_class(a) != node_class(b)) return node_class(a) < node_class(b);
      if (node_class(a) != 0) return false;
      uint32_t none = options.by_extra_value ? 0xFFFF : kNoLetter;
      uint32_t ka = letter_key(a, options);
      uint32_t kb = letter_key(b, options);
      if ((ka == none) != (kb == none)) return kb == none;
      return down ? ka > kb : ka < kb;
    }
    case 2:
      if (a->is_free() != b->is_free()) return b->is_free();
      return down ? a->view_key > b->view_key : a->view_key < b->view_key;
    case 3:
      return down ? a->start > b->start : a->start < b->start;
    case 4:
      if (a->size != b->size) return down ? a->size > b->size : a->size < b->size;
      return down ? a->start > b->start : a->start < b->start;
    default:
      return false;
  }
}

}  // namespace

view_result view_list(const view_options& options) {
  view_result result;
  holder* last = nullptr;
  for (stddisk* disk = da_next_disk(nullptr); disk; disk = da_next_disk(disk)) {
    std::vector<holder*> nodes;
    for (holder* node = disk->partitions.first; node; node = node->next) {
      node->view_link = nullptr;
      if (shown(node, options)) nodes.push_back(node);
    }
    result.count += uint32_t(nodes.size());
    if (options.sort_mode < 1 || options.sort_mode > 4) continue;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&](holder* a, holder* b) { return before(a, b, options); });
    for (holder* node : nodes) {
      (last ? last->view_link : result.first) = node;
      last = node;
    }
  }
  return result;
}

view_result rebuild_view_list() { return view_list(global_view_options()); }
