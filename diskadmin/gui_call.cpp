#include "diskadmin/gui_call.h"

#include "appframe/velmora_app.h"

namespace diskadmin {
namespace {

struct PackedCall {
  const DaProcessor::EngineCall* call;
  intptr_t result = 0;
};

int32_t runPackedCall(void* argument) {
  auto* packed = static_cast<PackedCall*>(argument);
  packed->result = (*packed->call)();
  return 1;
}

}  // namespace

intptr_t callOnGuiThread(FXVelmoraApp& application, const DaProcessor::EngineCall& call) {
  PackedCall packed{&call};
  application.callOnGuiThread(runPackedCall, &packed);
  return packed.result;
}

}  // namespace diskadmin
