#include "imaging/processor_requests.h"

namespace resizer {

namespace {

const char kProcessorsMissing[] = "\001Internal error: file-system processors are not available";

ErrorText LoadUnavailable(PartitionParameters&) { throw Error(kProcessorsMissing); }

ErrorText RestoreUnavailable(PartitionParameters&, PartitionParameters&, FormatParameters&) {
  throw Error(kProcessorsMissing);
}

ErrorText UpdateUnavailable(PartitionParameters&, FormatParameters&) {
  throw Error(kProcessorsMissing);
}

ProcessorRequests& Table() {
  static ProcessorRequests table{LoadUnavailable, RestoreUnavailable, UpdateUnavailable};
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
