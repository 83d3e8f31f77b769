#include "operations/da_operation.h"

#include "operations/engine_seam.h"

namespace DaProcessor {

void Operation::Discard() {
  Engine().Command(15, 0);
  Engine().Command(117, 0);
  Engine().Command(118, 0);
}

}  // namespace DaProcessor
