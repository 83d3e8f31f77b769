// The command processor: which ids reach it, the target's first look, the operations' answers
// and an operation replaced under its id.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appframe/processor.h"
#include "toolkit/windows/window.h"

namespace VELMORA_TEST_FILE {

struct Seen {
  FXObject* sender;
  uint32_t type;
  uint32_t id;
  void* data;
};

class Recorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    seen.push_back({sender, fxseltype(selector), fxselid(selector), data});
    return answer;
  }
  std::vector<Seen> seen;
  int32_t answer = 0;
};

class CountingOperation : public FXVProcessorOperation {
 public:
  CountingOperation(uint32_t id, FXVProcessor* processor, int* deleted)
      : FXVProcessorOperation(id, processor), deleted(deleted) {}
  ~CountingOperation() override { ++*deleted; }
  int32_t execute(void*) override { return ++executed; }
  int32_t update(FXObject* sender, void*) override {
    ++updated;
    return enableSender(sender, true);
  }
  int* deleted;
  int executed = 0;
  int updated = 0;
};

void* word(uintptr_t value) { return reinterpret_cast<void*>(value); }

// Only 61 to 1061 reach the operations; a served command still answers 0 to its sender.
TEST(ProcessorTest, IdRange) {
  struct Case {
    uint32_t id;
    bool reaches;
  };
  const Case cases[] = {{60, false}, {61, true}, {1061, true}, {1062, false}};
  for (const Case& entry : cases) {
    int deleted = 0;
    Recorder sender;
    sender.answer = 1;
    {
      FXVProcessor processor(nullptr, nullptr, 0);
      auto* operation = new CountingOperation(entry.id, &processor, &deleted);
      EXPECT_EQ(processor.handle(&sender, fxsel(MsgCommand, entry.id), nullptr), 0);
      EXPECT_EQ(operation->executed, entry.reaches ? 1 : 0) << entry.id;
      EXPECT_EQ(processor.handle(&sender, fxsel(MsgUpdate, entry.id), nullptr),
                entry.reaches ? 1 : 0);
      EXPECT_EQ(operation->updated, entry.reaches ? 1 : 0) << entry.id;
      EXPECT_TRUE(processor.hasOperation(entry.id));
    }
    EXPECT_EQ(deleted, 1);
    // The update handler enabled its sender.
    ASSERT_EQ(sender.seen.size(), entry.reaches ? 1u : 0u);
    if (entry.reaches) {
      EXPECT_EQ(sender.seen[0].id, uint32_t(FXWindow::IdEnable));
    }
  }
}

// An update for an id without an operation disables its sender, with the request's data.
TEST(ProcessorTest, UpdateWithoutOperationDisablesSender) {
  FXVProcessor processor(nullptr, nullptr, 0);
  Recorder sender;
  sender.answer = 1;
  EXPECT_EQ(processor.handle(&sender, fxsel(MsgUpdate, 100), word(42)), 1);
  ASSERT_EQ(sender.seen.size(), 1u);
  EXPECT_EQ(sender.seen[0].sender, nullptr);
  EXPECT_EQ(sender.seen[0].type, uint32_t(MsgCommand));
  EXPECT_EQ(sender.seen[0].id, uint32_t(FXWindow::IdDisable));
  EXPECT_EQ(sender.seen[0].data, word(42));
  EXPECT_EQ(processor.handle(&sender, fxsel(MsgCommand, 100), nullptr), 0);
}

// The target sees each message first under the processor's id; when it takes it, the
// operation never does.
TEST(ProcessorTest, TargetFirst) {
  for (int32_t targetAnswer : {0, 1}) {
    Recorder target;
    target.answer = targetAnswer;
    int deleted = 0;
    FXVProcessor processor(nullptr, &target, 0x10000 | 900);
    auto* operation = new CountingOperation(200, &processor, &deleted);
    Recorder sender;
    const int32_t command = processor.handle(&sender, fxsel(MsgCommand, 200), nullptr);
    processor.handle(&sender, fxsel(MsgUpdate, 200), nullptr);
    EXPECT_EQ(command, targetAnswer);
    EXPECT_EQ(operation->executed, targetAnswer == 0 ? 1 : 0);
    EXPECT_EQ(operation->updated, targetAnswer == 0 ? 1 : 0);
    ASSERT_EQ(target.seen.size(), 2u);
    for (const Seen& seen : target.seen) {
      EXPECT_EQ(seen.sender, &processor);
      EXPECT_EQ(seen.id, 900u);
      EXPECT_EQ(seen.data, word(200));
    }
    EXPECT_EQ(target.seen[0].type, uint32_t(MsgCommand));
    EXPECT_EQ(target.seen[1].type, uint32_t(MsgUpdate));
  }
}

// A second operation under one id replaces the first, which goes at once; the processor runs and
// later deletes the second only.
TEST(ProcessorTest, ReplacedOperationIsDeleted) {
  int firstDeleted = 0;
  int secondDeleted = 0;
  {
    FXVProcessor processor(nullptr, nullptr, 0);
    new CountingOperation(70, &processor, &firstDeleted);
    auto* second = new CountingOperation(70, &processor, &secondDeleted);
    EXPECT_EQ(firstDeleted, 1);
    processor.handle(nullptr, fxsel(MsgCommand, 70), nullptr);
    EXPECT_EQ(second->executed, 1);
    EXPECT_EQ(secondDeleted, 0);
  }
  EXPECT_EQ(firstDeleted, 1);
  EXPECT_EQ(secondDeleted, 1);
}

TEST(ProcessorTest, EnableSenderSendsEnableOrDisable) {
  Recorder sender;
  FXVProcessorOperation::enableSender(&sender, true);
  FXVProcessorOperation::enableSender(&sender, false);
  ASSERT_EQ(sender.seen.size(), 2u);
  EXPECT_EQ(sender.seen[0].id, uint32_t(FXWindow::IdEnable));
  EXPECT_EQ(sender.seen[1].id, uint32_t(FXWindow::IdDisable));
  EXPECT_EQ(sender.seen[1].type, uint32_t(MsgCommand));
  EXPECT_EQ(sender.seen[1].data, nullptr);
}

}  // namespace VELMORA_TEST_FILE
