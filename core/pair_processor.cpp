#include "core/pair_processor.h"

#include "core/process_guid.h"

namespace Processor {

bool PairProcessGUID::Process(std::string_view, std::string_view name, const String& value) {
  if (name == "process_guid") SetProcessGuid(value);
  return true;
}

bool PairProcessGUID::Store(BaseScript&) { return true; }

}  // namespace Processor
