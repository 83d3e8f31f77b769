#include "core/run_and_release.h"

namespace Processor {

int RunAndRelease(void* record) {
  const RunAndReleaseRecord run = *static_cast<RunAndReleaseRecord*>(record);
  delete static_cast<RunAndReleaseRecord*>(record);
  const int result = run.fn(run.arg);
  run.object->Release();
  return result;
}

}  // namespace Processor
