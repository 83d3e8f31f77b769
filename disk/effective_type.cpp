#include "disk/effective_type.h"

#include "disk/fs_kind.h"
#include "disk/holder.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"

namespace {

// A snapshot keeps its parameters itself; a node in the model has them in its record.
const uint8_t* parameters_of(holder* node) {
  if (auto* snapshot = dynamic_cast<partition_copy*>(node)) return snapshot->parameters.data();
  holder_user_data* data = node->get_user_data();
  return data ? data->partition_parameters() : nullptr;
}

}  // namespace

uint8_t effective_type(holder* node, const uint8_t* parameters) {
  if (node->parent) return node->get_type();
  if (!parameters) return 0;
  int kind = int(block_word(parameters, kBlockFsType));
  if (kind == 0) return 0;
  return part_type_for_fs_kind(kind, false, node->size, int(block_word(parameters, kBlockOptions)));
}

uint8_t effective_type(holder* node) { return effective_type(node, parameters_of(node)); }

uint8_t fat16_type_of(holder* node) {
  if (!node->is_partition()) return 6;
  const uint8_t* parameters = parameters_of(node);
  // Without a file-system record the table's FAT12 type is all there is to go by.
  bool fat12 =
      parameters ? (block_word(parameters, kBlockOptions) & 1) != 0 : node->get_type() == 0x01;
  if (fat12) return 1;
  return node->size < 65536 ? 4 : 6;
}
