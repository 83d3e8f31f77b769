#include "core/base_script.h"

namespace Processor {

BaseScript::BaseScript(PairProcessor* processor) {
  if (processor) Adopt(processor);
}

BaseScript::BaseScript(const ProcessorSet& processors) {
  for (PairProcessor* processor : processors) {
    if (processor) Adopt(processor);
  }
}

// Processors outlive the script; their back-pointer must not dangle once it is gone.
BaseScript::~BaseScript() {
  for (PairProcessor* processor : processors_) {
    if (processor->owner_ == this) processor->owner_ = nullptr;
  }
  processors_.clear();
}

void BaseScript::Adopt(PairProcessor* processor) {
  processors_.insert(processor);
  processor->owner_ = this;
}

bool BaseScript::Process(std::string_view section, std::string_view name, const String& value) {
  for (PairProcessor* processor : processors_) {
    if (!processor->Process(section, name, value)) return false;
  }
  return true;
}

bool BaseScript::Store(BaseScript&) { return true; }

}  // namespace Processor
