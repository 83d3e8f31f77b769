#include "disk/partition_copy.h"

#include <algorithm>

partition_copy::partition_copy(holder* source, const uint8_t* given)
    : partition_holder(source->get_disk(), source->start, source->size, source->index, nullptr,
                       source->get_handle()) {
  if (source->extents && source->extent_count) {
    extent_count = source->extent_count;
    extents.reset(new extent_record[extent_count]);
    std::copy(source->extents.get(), source->extents.get() + extent_count, extents.get());
  }
  for (int set = 0; set <= 8; ++set) {
    letters[set] = set < 8 ? source->get_os_letter(set) : source->get_letter();
    letter_values[set] = source->get_os_value(set);
  }
  if (!source->is_partition()) letters.fill(kNoLetter);
  for (int i = 0; i < 3; ++i) extra_values[i] = source->get_extra_value(i);
  active = source->is_primary() && source->is_active();
  source_hide_state = source->get_hide_state();
  source_is_table_node = source->is_table_node();
  type = source->get_type();
  if (!given) {
    holder_user_data* data = source->get_user_data();
    given = data ? data->partition_parameters() : nullptr;
  }
  if (given) std::copy(given, given + kPartitionParametersBytes, parameters.begin());
}
