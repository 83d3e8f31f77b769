#include "diskadmin/da_operation.h"

#include "diskadmin/da_processor.h"

FXVDaOperation::FXVDaOperation(uint32_t id, FXVDaProcessor* processor)
    : FXVProcessorOperation(id, processor) {}

void FXVDaOperation::finish() { getDaProcessor()->finishOperation(); }

FXVDaProcessor* FXVDaOperation::getDaProcessor() const {
  return static_cast<FXVDaProcessor*>(getProcessor());
}
