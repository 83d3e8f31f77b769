#pragma once
// A detached copy of a partition as an operation record keeps it: the partition's identity and
// letters, how it was shown (active, hidden) and its parameter record.

#include <array>
#include <cstdint>

#include "disk/holder.h"

constexpr uint32_t kPartitionParametersBytes = 316;

class partition_copy : public partition_holder {
 public:
  // parameters null takes them from the source's file-system record, when it has one.
  partition_copy(holder* source, const uint8_t* parameters);

  bool active = false;
  uint32_t source_hide_state = 0;
  // Set by the pending operation.
  uint32_t pending_hidden_mark = 0;
  bool source_is_table_node = false;
  // The source's partition type; the copy has no parent entry to read it from.
  uint8_t type = 0;
  std::array<uint8_t, kPartitionParametersBytes> parameters{};
};
