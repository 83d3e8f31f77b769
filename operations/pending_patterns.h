#pragma once
// The argument lists of the description patterns: 944 (shortest form, 4 arguments), 945 (short,
// 9), 943 (full, 50) and 946 (full with a second partition, 52). Every list starts with the item's
// number, the count marker, the query-249 flag and the title.

#include <cstdint>
#include <vector>

#include "core/format_argument.h"
#include "core/size_format.h"
#include "operations/pending_state.h"

namespace DaProcessor {

inline constexpr int kShortestPattern = 944;
inline constexpr int kShortPattern = 945;
inline constexpr int kFullPattern = 943;
inline constexpr int kJoinedPattern = 946;

using PatternArguments = std::vector<Processor::FormatArgument>;

struct PendingItem {
  int32_t number = 0;
  char16_t count_marker = 0;
  bool query249 = false;
  Processor::String title;
  intptr_t query256 = 0;
  bool special = false;
  PendingState before, after, second;
};

PatternArguments CommonArguments(const PendingItem& item);
PatternArguments ShortArguments(const PendingItem& item);
PatternArguments FullArguments(const PendingItem& item, const Processor::SizeFormat& sizes);
PatternArguments JoinedArguments(const PendingItem& item, const Processor::SizeFormat& sizes);

}  // namespace DaProcessor
