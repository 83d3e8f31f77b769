#pragma once
// FXVProcessor collects a screen's commands as operation objects, each under a message id from
// 61 to 1061, and answers the toolkit's command and update messages for those ids: its target
// sees each message first (under the processor's own message id, the operation id as data);
// what the target leaves goes to the operation registered under the id.
//
// FXVProcessorOperation is the base of those operations: it registers itself in its processor
// when made, and the processor deletes it. GUI thread.

#include <cstdint>
#include <map>

#include "toolkit/core/id.h"

class FXVProcessorOperation;

class FXVProcessor : public FXId {
  FX_CLASS(FXVProcessor)

 public:
  enum : uint32_t {
    FirstOperationId = 61,
    LastOperationId = 1061,
  };

  FXVProcessor() = default;
  FXVProcessor(FXApp* application, FXObject* target, uint32_t messageId);
  // Deletes every registered operation.
  ~FXVProcessor() override;
  FXVProcessor(const FXVProcessor&) = delete;
  FXVProcessor& operator=(const FXVProcessor&) = delete;

  virtual int32_t onUpdateOperation(uint32_t id, FXObject* sender, void* data);
  virtual int32_t onCommandOperation(uint32_t id, void* data);
  virtual int32_t invokeOperation(FXVProcessorOperation* operation, void* data);
  virtual bool hasOperation(uint32_t id) const;

  // Takes ownership; an operation registered before under the id is deleted.
  void registerOperation(uint32_t id, FXVProcessorOperation* operation);
  FXVProcessorOperation* findOperation(uint32_t id) const;

  FXObject* getTarget() const { return target_; }
  void setTarget(FXObject* target) { target_ = target; }
  uint32_t getMessageId() const { return messageId_; }
  void setMessageId(uint32_t id) { messageId_ = id; }

  int32_t onUpdateMessage(FXObject* sender, uint32_t selector, void* data);
  int32_t onCommandMessage(FXObject* sender, uint32_t selector, void* data);

 private:
  // Offers the message to the target under the processor's own id; true when it took it.
  bool targetTakes(uint32_t type, uint32_t operationId);

  FXObject* target_ = nullptr;
  uint32_t messageId_ = 0;
  std::map<uint32_t, FXVProcessorOperation*> operations_;
};

class FXVProcessorOperation {
 public:
  // Registers the operation in the processor under id.
  FXVProcessorOperation(uint32_t id, FXVProcessor* processor);
  virtual ~FXVProcessorOperation() = default;
  FXVProcessorOperation(const FXVProcessorOperation&) = delete;
  FXVProcessorOperation& operator=(const FXVProcessorOperation&) = delete;

  virtual int32_t execute(void* data) = 0;
  virtual int32_t update(FXObject* sender, void* data) = 0;

  // Asks the sender to enable or disable itself; for the update handlers.
  static int32_t enableSender(FXObject* sender, bool enable);

  uint32_t getId() const { return id_; }
  FXVProcessor* getProcessor() const { return processor_; }

 private:
  uint32_t id_;
  FXVProcessor* processor_;
};
