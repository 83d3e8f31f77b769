// User operations: the registry's ids and order, the journal entry that Enqueue makes, what the
// engine callbacks do with them by default, and the base operation's Discard.

#include "operations/user_operation.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "operations/da_operation.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;

class CountingOperation : public UserOperation {
 public:
  explicit CountingOperation(bool result = true, bool* destroyed = nullptr)
      : result_(result), destroyed_(destroyed) {}
  ~CountingOperation() override {
    if (destroyed_) *destroyed_ = true;
  }
  int32_t EngineValue() override { return 100; }
  void Describe(Processor::String& text) override { text = u"counting"; }
  bool Run() override {
    ++runs;
    return result_;
  }
  int runs = 0;

 private:
  bool result_;
  bool* destroyed_;
};

TEST(UserOperationTest, FreedIdsAreUsedAgainLowestFirstAndNewOperationsGoLast) {
  CountingOperation a;
  auto* b = new CountingOperation;
  CountingOperation c;
  EXPECT_EQ(a.id(), 1);
  EXPECT_EQ(b->id(), 2);
  EXPECT_EQ(c.id(), 3);
  delete b;
  EXPECT_EQ(FindUserOperation(2), UserOperationsEnd());
  CountingOperation d;
  EXPECT_EQ(d.id(), 2);
  EXPECT_EQ(std::next(FindUserOperation(3)), FindUserOperation(2));
  EXPECT_EQ(std::next(FindUserOperation(2)), UserOperationsEnd());
}

TEST(UserOperationTest, EnqueueJournalsTheIdWithRecomputeOff) {
  ScriptedEngine engine;
  engine.command_answers[67] = 41;
  CountingOperation operation;
  EXPECT_EQ(operation.journal_entry(), 0);
  operation.Enqueue();
  EXPECT_EQ(engine.Commands(),
            (std::vector<Sent>{{60, 142}, {142, 0}, {15, 0}, {67, operation.id()}, {59, 142}}));
  EXPECT_EQ(operation.journal_entry(), 41);
  EXPECT_EQ(FindUserOperationByEntry(41), &operation);
}

TEST(UserOperationTest, TheDefaultCallbacksFindOperationsByIdAndByEntry) {
  ScriptedEngine engine;
  engine.command_answers[67] = 9;
  bool destroyed = false;
  auto* operation = new CountingOperation(true, &destroyed);
  CountingOperation failing(false);
  operation->Enqueue();

  EXPECT_TRUE(RunUserOperationById(operation->id()));
  EXPECT_EQ(operation->runs, 1);
  EXPECT_FALSE(RunUserOperationById(failing.id()));
  EXPECT_FALSE(RunUserOperationById(99));

  int32_t value = -1;
  ModelUserOperationById(99, &value);
  EXPECT_EQ(value, -1);
  ModelUserOperationById(operation->id(), &value);
  EXPECT_EQ(value, 100);

  // Entry 0 names no journal entry: an operation that was never enqueued stays.
  DiscardUserOperationByEntry(0);
  EXPECT_NE(FindUserOperation(failing.id()), UserOperationsEnd());
  DiscardUserOperationByEntry(8);
  EXPECT_FALSE(destroyed);
  DiscardUserOperationByEntry(9);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(FindUserOperationByEntry(9), nullptr);
}

TEST(UserOperationTest, DiscardDropsTheEditAndItsHolds) {
  ScriptedEngine engine;
  Operation operation;
  operation.Discard();
  EXPECT_EQ(engine.Commands(), (std::vector<Sent>{{15, 0}, {117, 0}, {118, 0}}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
