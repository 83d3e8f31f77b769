#include "disk/da_item_weight.h"

#include <algorithm>

#include "disk/da_ids.h"

namespace {

uint32_t tables(const weight_figures& x) { return x.disk ? 2 * x.table_nodes : 0; }
uint32_t used(const weight_figures& x) { return x.fs_sectors - x.free_blocks * x.block_sectors; }
uint32_t bps(const weight_figures& x) { return x.disk ? x.bytes_per_sector : 512; }
uint32_t speed(const weight_figures& x) { return x.disk ? x.speed : 1; }

// Two regions overlap unless one ends before the other begins.
bool overlap(uint32_t a, uint32_t size_a, uint32_t b, uint32_t size_b) {
  return !(a + size_a - 1 < b || b + size_b - 1 < a);
}

// The sectors of x that a copy from the source region overtakes.
uint32_t overtaken(const weight_figures& source, const weight_figures& x) {
  uint32_t end = source.start + source.fs_sectors - 1;
  return std::max(source.start, x.start) + x.fs_sectors -
         std::min(end, x.start + x.fs_sectors - 1) - 1;
}

bool overlaps_on_same_disk(const weight_figures& x, const weight_figures& source) {
  return x.disk && x.disk == source.disk &&
         overlap(x.start, x.fs_sectors, source.start, source.fs_sectors);
}

struct counts {
  uint64_t t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0;
};

struct derived {
  bool unreadable = false;
  uint32_t src = 0;
  uint32_t dst = 0;
  uint32_t g0 = 0;
};

derived derive(const weight_step& step) {
  derived d;
  d.unreadable =
      step.has_second && (step.second.fs_type == 0 || step.second.has_error) && step.value == 0;
  d.src = d.unreadable ? step.second.size : used(step.second);
  d.dst = d.unreadable ? step.first.size : used(step.first);
  d.g0 = tables(step.second) + (d.unreadable ? 137 : d.src);
  return d;
}

void copy_counts(const weight_step& step, const derived& d, counts& c) {
  const weight_figures& first = step.first;
  const weight_figures& second = step.second;
  const weight_figures& third = step.third;
  uint32_t h = d.dst;
  uint32_t g = d.src;
  uint32_t w = used(third);
  if (!d.unreadable && overlaps_on_same_disk(first, second)) h = g = overtaken(second, first);
  if (overlaps_on_same_disk(third, second)) {
    w = overtaken(second, third);
    g += w;
  }
  c.t1 = tables(first) + std::max(std::min(h, d.dst), d.dst / 10);
  c.t2 = tables(first);
  c.t3 = tables(third) + std::max(std::min(w, used(third)), used(third) / 10);
  c.t4 = tables(third);
  c.t5 = tables(second);
  c.t6 = tables(second) + std::max({std::min(g, d.src), d.src / 10, d.g0});
}

counts step_counts(const weight_step& step) {
  derived d = derive(step);
  counts c;
  const weight_figures& first = step.first;
  const weight_figures& second = step.second;
  uint32_t amount_or_dst = step.amount ? step.amount : d.dst;
  switch (step.code) {
    case da_cmd::kSetActive:
      c.t5 = 1;
      c.t6 = 1;
      break;
    case da_cmd::kEndEdit:
      copy_counts(step, d, c);
      break;
    case da_cmd::kBeginCopy:
      c.t1 = d.dst;
      c.t3 = used(step.third);
      c.t5 = tables(second);
      c.t6 = tables(second) + d.src;
      break;
    case da_cmd::kBeginCreate:
      c.t5 = tables(second);
      c.t6 = d.g0;
      break;
    case da_cmd::kRemovePartition:
    case da_cmd::kSetHideState:
    case da_cmd::kSetLbaMode:
    case da_cmd::kSetPartitionType:
    case da_cmd::kMoveToSlot:
      c.t1 = c.t2 = tables(first);
      break;
    case da_cmd::kEraseDisk:
      c.t6 = (uint64_t(step.amount) + 1) * uint64_t(step.value) + 1;
      break;
    case da_cmd::kCloneDisk:
      c.t1 = amount_or_dst;
      break;
    case da_cmd::kCopyBootTrack:
      c.t1 = 63;
      c.t5 = 1;
      c.t6 = 63;
      break;
    case da_cmd::kSetLabel:
      c.t6 = 1;
      break;
    case da_cmd::kWipe:
      c.t2 = uint64_t(uint32_t(step.value) * first.size);
      break;
    case da_cmd::kCopyAttributes:
      c.t1 = d.dst;
      c.t6 = d.src;
      break;
    case da_cmd::kReplaceFileSystem:
      c.t1 = c.t2 = tables(first);
      c.t5 = tables(second);
      c.t6 = d.g0;
      break;
    case da_cmd::kRecoverMode:
      c.t5 = c.t6 = tables(second) + 1;
      break;
    case da_cmd::kSetDiskBackupLevel:
    case da_cmd::kSetBackupLevel:
      c.t1 = c.t7 = amount_or_dst;
      break;
    default:
      break;
  }
  return c;
}

uint64_t time_units(uint64_t count, uint32_t bytes_per_sector, uint32_t divisor) {
  uint64_t work = count * bytes_per_sector * 1000;
  return divisor ? work / divisor : work;
}

}  // namespace

uint32_t da_item_weight(const weight_step& step) {
  counts c = step_counts(step);
  const weight_figures& first = step.first;
  const weight_figures& second = step.second;
  const weight_figures& third = step.third;
  uint64_t sum =
      time_units(c.t1, bps(first), speed(first)) + time_units(c.t2, bps(first), speed(first)) +
      time_units(c.t3, bps(third), speed(third)) + time_units(c.t4, bps(third), speed(third)) +
      time_units(c.t5, bps(first), speed(second)) + time_units(c.t6, bps(first), speed(second)) +
      time_units(c.t7, bps(first), step.rate_divisor);
  auto weight = uint32_t(sum);
  return weight ? weight : 1;
}
