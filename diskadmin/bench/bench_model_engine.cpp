#include "diskadmin/bench/bench_model_engine.h"

namespace diskbench {

ModelEngine& engine() {
  static ModelEngine* model = [] {
    auto* made = new ModelEngine;
    DaProcessor::SetEngine(made);
    return made;
  }();
  return *model;
}

}  // namespace diskbench
