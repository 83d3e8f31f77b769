#include "disk/operation_items.h"

#include "disk/da_engine.h"
#include "disk/da_item_weight.h"
#include "disk/da_journal.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"

namespace {

uint32_t table_nodes(stddisk* disk) {
  uint32_t count = 0;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_table()) ++count;
  return count;
}

weight_figures figures_of(partition_copy* snapshot) {
  weight_figures figures;
  if (!snapshot) return figures;
  stddisk* disk = snapshot->get_disk();
  const uint8_t* block = snapshot->parameters.data();
  figures.disk = disk;
  figures.table_nodes = disk ? table_nodes(disk) : 0;
  figures.start = snapshot->start;
  figures.size = snapshot->size;
  figures.fs_type = block_word(block, kBlockFsType);
  figures.has_error = block[kBlockMessageCode] != 0;
  figures.fs_sectors = block_word(block, kBlockFsSectors);
  figures.free_blocks = block_word(block, kBlockFreeBlocks);
  figures.block_sectors = block_word(block, kBlockBlockSectors);
  if (disk) figures.speed = disk->speed;
  return figures;
}

}  // namespace

partition_copy* snapshot_of(holder* node, const uint8_t* parameters) {
  return node ? new partition_copy(node, parameters) : nullptr;
}

da_item* record_item(int code, partition_copy* first, partition_copy* second, partition_copy* third,
                     intptr_t value, uint32_t amount) {
  auto* item = new da_item;
  item->code = code;
  item->first = first;
  item->second = second;
  item->third = third;
  item->value = value;
  weight_step step;
  step.code = code;
  step.first = figures_of(first);
  step.second = figures_of(second);
  step.third = figures_of(third);
  step.has_second = second != nullptr;
  step.value = value;
  step.amount = amount;
  step.rate_divisor = uint32_t(da_engine.rate_divisor);
  item->weight = da_item_weight(step);
  da_items_append(item);
  return item;
}
