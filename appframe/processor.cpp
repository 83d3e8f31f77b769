// The command processor: routing of command and update messages to the target and the
// registered operations.

#include "appframe/processor.h"

#include "toolkit/windows/window.h"

namespace {

const FXMapEntry kProcessorMap[] = {
    fxmaprange<&FXVProcessor::onUpdateMessage>(MsgUpdate, FXVProcessor::FirstOperationId,
                                               FXVProcessor::LastOperationId),
    fxmaprange<&FXVProcessor::onCommandMessage>(MsgCommand, FXVProcessor::FirstOperationId,
                                                FXVProcessor::LastOperationId),
};

constexpr uint32_t kLow16 = 0xFFFF;

}  // namespace

FX_REGISTER_CLASS(FXVProcessor, FXId, kProcessorMap);

FXVProcessor::FXVProcessor(FXApp* application, FXObject* target, uint32_t messageId)
    : FXId(application), target_(target), messageId_(messageId) {}

FXVProcessor::~FXVProcessor() {
  for (auto& [id, operation] : operations_) delete operation;
  operations_.clear();
}

void FXVProcessor::registerOperation(uint32_t id, FXVProcessorOperation* operation) {
  FXVProcessorOperation*& slot = operations_[id];
  if (slot != operation) delete slot;
  slot = operation;
}

FXVProcessorOperation* FXVProcessor::findOperation(uint32_t id) const {
  auto found = operations_.find(id);
  return found != operations_.end() ? found->second : nullptr;
}

bool FXVProcessor::hasOperation(uint32_t id) const { return operations_.contains(id); }

bool FXVProcessor::targetTakes(uint32_t type, uint32_t operationId) {
  if (target_ == nullptr) return false;
  void* data = reinterpret_cast<void*>(static_cast<uintptr_t>(operationId));
  return target_->handle(this, fxsel(type, messageId_ & kLow16), data) != 0;
}

int32_t FXVProcessor::onUpdateOperation(uint32_t id, FXObject* sender, void* data) {
  if (targetTakes(MsgUpdate, id)) return 1;
  FXVProcessorOperation* operation = findOperation(id);
  if (operation == nullptr) {
    return sender != nullptr ? sender->handle(nullptr, fxsel(MsgCommand, FXWindow::IdDisable), data)
                             : 0;
  }
  return operation->update(sender, data);
}

int32_t FXVProcessor::onCommandOperation(uint32_t id, void* data) {
  if (targetTakes(MsgCommand, id)) return 1;
  if (FXVProcessorOperation* operation = findOperation(id)) invokeOperation(operation, data);
  return 0;
}

int32_t FXVProcessor::invokeOperation(FXVProcessorOperation* operation, void* data) {
  return operation->execute(data);
}

int32_t FXVProcessor::onUpdateMessage(FXObject* sender, uint32_t selector, void* data) {
  return onUpdateOperation(fxselid(selector) & kLow16, sender, data);
}

int32_t FXVProcessor::onCommandMessage(FXObject*, uint32_t selector, void* data) {
  return onCommandOperation(fxselid(selector) & kLow16, data);
}

FXVProcessorOperation::FXVProcessorOperation(uint32_t id, FXVProcessor* processor)
    : id_(id), processor_(processor) {
  processor->registerOperation(id, this);
}

int32_t FXVProcessorOperation::enableSender(FXObject* sender, bool enable) {
  if (sender == nullptr) return 0;
  const uint32_t id = enable ? FXWindow::IdEnable : FXWindow::IdDisable;
  return sender->handle(nullptr, fxsel(MsgCommand, id), nullptr);
}
