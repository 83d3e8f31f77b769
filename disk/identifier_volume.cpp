#include "disk/identifier_volume.h"

#include "core/byte_order.h"
#include "disk/fs_kind.h"
#include "disk/holder.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"

namespace {

volume_identifier words_of(const uint8_t* bytes, int byte_count) {
  volume_identifier id;
  id.word_count = byte_count / 4;
  for (int i = 0; i < id.word_count; ++i) id.words[i] = Processor::LoadLe<uint32_t>(bytes + 4 * i);
  return id;
}

bool fat16_type(uint8_t type) {
  return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0E;
}
bool fat32_type(uint8_t type) { return type == 0x0B || type == 0x0C; }

}  // namespace

volume_identifier partition_volume_identifier(holder* node) {
  holder_user_data* data = node->is_partition() ? node->get_user_data() : nullptr;
  const uint8_t* block = data ? data->partition_parameters() : nullptr;
  if (!block) return {};
  int length = fs_kind_volume_id_length(int(block_word(block, kBlockFsType)));
  return words_of(block + kBlockVolumeId, length);
}

volume_identifier volume_guid(const char16_t* guid) {
  return words_of(reinterpret_cast<const uint8_t*>(guid), 16);
}

bool equivalent_types(uint8_t a, uint8_t b) {
  return a == b || (fat16_type(a) && fat16_type(b)) || (fat32_type(a) && fat32_type(b));
}

uint32_t equivalent_type_rank(holder* node) {
  uint32_t rank = 0;
  uint8_t type = node->get_type();
  for (holder* other = node->get_disk()->partitions.first; other; other = other->next) {
    if (other->is_partition() && equivalent_types(other->get_type(), type)) ++rank;
    if (other == node) break;
  }
  return rank;
}
