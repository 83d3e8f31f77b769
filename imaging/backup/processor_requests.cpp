#include "imaging/backup/processor_requests.h"

#include "fsproc/generic/partition_api.h"

namespace resizer {

namespace {

ErrorText LoadThroughProcessors(PartitionParameters& block) {
  LoadImagePartitionParameters(block);
  return nullptr;
}

ErrorText RestoreThroughProcessors(PartitionParameters& target, PartitionParameters& source,
                                   FormatParameters& format) {
  RestorePartitionFromImage(target, source, format);
  return nullptr;
}

ErrorText UpdateThroughProcessors(PartitionParameters& block, FormatParameters& format) {
  UpdatePartitionBootData(block, format);
  return nullptr;
}

ProcessorRequests& Table() {
  static ProcessorRequests table{LoadThroughProcessors, RestoreThroughProcessors,
                                 UpdateThroughProcessors};
  return table;
}

}  // namespace

const ProcessorRequests& CurrentProcessorRequests() { return Table(); }

ProcessorRequests ReplaceProcessorRequests(const ProcessorRequests& requests) {
  const ProcessorRequests previous = Table();
  Table() = requests;
  return previous;
}

}  // namespace resizer
