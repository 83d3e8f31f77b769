// The registry of the GUI's user operations: ids shared with the operations layer's registry,
// lookups by id and by key, and the engine's user-operation callbacks routed to them.

#include <gtest/gtest.h>

#include <memory>

#include "diskadmin/tests/da_fixture.h"
#include "diskadmin/user_da_operation.h"
#include "operations/user_operation.h"

namespace VELMORA_TEST_FILE {
namespace {

class Answering : public FXVUserDAOperation {
 public:
  int32_t value() override { return 42; }
  int32_t query() override { return answer; }
  int32_t answer = 1;
};

class EngineSide : public DaProcessor::UserOperation {
 public:
  int32_t EngineValue() override { return 7; }
  void Describe(Processor::String&) override {}
  bool Run() override { return true; }
};

TEST(UserOperationRegistry, IdsAreTheSmallestFreeAndAnIdIsReused) {
  auto first = std::make_unique<FXVUserDAOperation>();
  auto second = std::make_unique<FXVUserDAOperation>();
  auto third = std::make_unique<FXVUserDAOperation>();
  EXPECT_EQ(first->getId(), 1);
  EXPECT_EQ(second->getId(), 2);
  EXPECT_EQ(third->getId(), 3);
  second.reset();
  EXPECT_EQ(findUserOperation(2), nullptr);
  auto again = std::make_unique<FXVUserDAOperation>();
  EXPECT_EQ(again->getId(), 2);
  EXPECT_EQ(findUserOperation(2), again.get());
  EXPECT_EQ(findUserOperation(3), third.get());
}

TEST(UserOperationRegistry, AnEngineSideOperationKeepsItsId) {
  auto engineSide = std::make_unique<EngineSide>();
  auto gui = std::make_unique<FXVUserDAOperation>();
  EXPECT_NE(gui->getId(), engineSide->id());
  // The engine-side operation's id still finds it in its own registry.
  EXPECT_EQ(*DaProcessor::FindUserOperation(engineSide->id()), engineSide.get());
  auto later = std::make_unique<EngineSide>();
  EXPECT_NE(later->id(), gui->getId());
}

TEST(UserOperationRegistry, FindsByKeyANullKeyToo) {
  auto unkeyed = std::make_unique<FXVUserDAOperation>();
  auto keyed = std::make_unique<FXVUserDAOperation>();
  keyed->setKey(0x1234);
  EXPECT_EQ(findUserOperationByCallback(0), unkeyed.get());
  EXPECT_EQ(findUserOperationByCallback(0x1234), keyed.get());
  EXPECT_EQ(findUserOperationByCallback(0x99), nullptr);
}

using RoutingTest = datest::DaTest;

// The engine's callbacks reach a registered operation by its id and release it by its key; an
// id nobody registered falls through to the engine's defaults.
TEST_F(RoutingTest, TheEnginesUserOperationCallbacks) {
  auto* operation = new Answering;
  operation->setKey(31);
  int32_t id = operation->getId();
  EXPECT_TRUE(da().RunUserOperation(0, 0, reinterpret_cast<intptr_t>(&id)));
  operation->answer = 2;
  EXPECT_FALSE(da().RunUserOperation(0, 0, reinterpret_cast<intptr_t>(&id)))
      << "only an answer of exactly 1 goes on";
  int32_t out = 0;
  da().ModelUserOperation(0, 0, 0, reinterpret_cast<intptr_t>(&id), reinterpret_cast<intptr_t>(&out));
  EXPECT_EQ(out, 42);
  da().DiscardUserOperation(31);
  EXPECT_EQ(findUserOperation(id), nullptr);

  int32_t unknown = 77;
  out = -1;
  da().ModelUserOperation(0, 0, 0, reinterpret_cast<intptr_t>(&unknown),
                          reinterpret_cast<intptr_t>(&out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(da().RunUserOperation(0, 0, reinterpret_cast<intptr_t>(&unknown)));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
