#include "core/process_guid.h"

namespace Processor {

String processGuid;

int32_t GetProcessGuid(String& out) {
  if (processGuid.isEmpty()) MakeProcessGuid();
  out = processGuid;
  return out.length();
}

void SetProcessGuid(const String& value) { processGuid = value; }

int32_t MakeProcessGuid() { return 0; }

}  // namespace Processor
