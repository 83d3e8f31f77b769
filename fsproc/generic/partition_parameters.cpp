#include "fsproc/generic/partition_parameters.h"

namespace resizer {

void ClearPartitionParameters(PartitionParameters& parameters) { parameters = {}; }

int InitPartitionParameters(PartitionParameters& parameters) {
  ClearPartitionParameters(parameters);
  return 0;
}

void ClearFormatParameters(FormatParameters& parameters) { parameters = {}; }

int InitFormatParameters(FormatParameters& parameters) {
  ClearFormatParameters(parameters);
  return 0;
}

uint32_t GetFATDataOffset(const PartitionParameters& parameters) {
  const uint32_t afterFats = parameters.metaStart + parameters.fatCount * parameters.fatSectors;
  switch (parameters.fsType) {
    case kFsFat16:
      return afterFats + parameters.rootDirSectors;
    case kFsFat32:
      return afterFats;
    default:
      return 0;
  }
}

}  // namespace resizer
