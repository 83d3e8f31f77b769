#include "operations/callback.h"

#include <gtest/gtest.h>

#include "operations/callback_stack.h"
#include "operations/tests/recording_callback.h"
#include "operations/tests/scripted_engine.h"
#include "operations/user_operation.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::RecordingCallback;
using testing::ScriptedEngine;
using Call = RecordingCallback::Call;

// The engine's own hooks, set before any callback: the stack must give them back untouched.
int OwnSectorError(int, int, int, int) { return 42; }
void OwnStatus(int) {}

class CallbackStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    own_.io_error = OwnSectorError;
    own_.status = OwnStatus;
    engine_.SetHooks(own_);
  }

  ScriptedEngine engine_;
  EngineHooks own_;
};

TEST_F(CallbackStackTest, FirstPushSavesTheHooksAndLastPopRestoresThem) {
  RecordingCallback callback;
  PushCallback(&callback);
  EXPECT_EQ(engine_.GetHooks(), Trampolines());
  EXPECT_EQ(TopCallback(), &callback);
  PopCallback(&callback);
  EXPECT_EQ(engine_.GetHooks(), own_);
  EXPECT_EQ(TopCallback(), nullptr);
}

TEST_F(CallbackStackTest, PoppingACallbackBelowTheTopChangesNothing) {
  RecordingCallback lower;
  RecordingCallback upper;
  PushCallback(&lower);
  PushCallback(&upper);
  PopCallback(&lower);
  EXPECT_EQ(TopCallback(), &upper);
  EXPECT_EQ(engine_.GetHooks(), Trampolines());
  PopCallback(&upper);
  EXPECT_EQ(TopCallback(), &lower);
  PopCallback(&lower);
  EXPECT_EQ(engine_.GetHooks(), own_);
}

TEST_F(CallbackStackTest, ACallbackPushedTwiceLeavesNoEntryWhenDestroyed) {
  RecordingCallback below;
  PushCallback(&below);
  {
    RecordingCallback twice;
    PushCallback(&twice);
    PushCallback(&twice);
    PopCallback(&twice);
    EXPECT_EQ(TopCallback(), &twice);
  }
  EXPECT_EQ(TopCallback(), &below);
  PopCallback(&below);
  EXPECT_EQ(engine_.GetHooks(), own_);

  {
    RecordingCallback only;
    PushCallback(&only);
    PushCallback(&only);
  }
  EXPECT_EQ(TopCallback(), nullptr);
  EXPECT_EQ(engine_.GetHooks(), own_);
}

TEST_F(CallbackStackTest, WithNoCallbackTheTrampolinesGiveTheDefaults) {
  const EngineHooks hooks = Trampolines();
  uint8_t owned = 9;
  int id = 1;
  EXPECT_EQ(hooks.io_error(1, 2, 3, 4), 1);
  EXPECT_EQ(hooks.volume_lock_answer(1, 0, 0), 1);
  EXPECT_EQ(hooks.disk_lock_answer(1, 0), 1);
  EXPECT_EQ(hooks.disk_lock_text(&owned), 0);
  EXPECT_EQ(owned, 0);
  EXPECT_FALSE(hooks.user_op_run(3, 0, reinterpret_cast<intptr_t>(&id)));
  EXPECT_EQ(hooks.step_progress(0, 6, 1, 2), 6);
  EXPECT_EQ(hooks.error(0, 0, 24, 5, 0, 3), 3);
  EXPECT_EQ(hooks.progress(1, 2), 0);
  EXPECT_EQ(hooks.lock_progress(0, 1, 1), 0);
}

// Each slot reaches its operation, in the slots' order, with the arguments as the engine gave
// them; the answer operations return the callback's answer, the others the slot's default.
TEST_F(CallbackStackTest, EachHookReachesItsOperation) {
  RecordingCallback callback;
  PushCallback(&callback);
  const EngineHooks hooks = engine_.GetHooks();
  int value = 17;
  int old_word = 4;
  int new_word = 5;
  int out = 0;
  uint8_t owned = 0;
  static const char kText[] = "text";
  const intptr_t text = reinterpret_cast<intptr_t>(kText);
  callback.open_value = intptr_t(1) << 40;

  EXPECT_EQ(hooks.io_error(11, 2, 900, 12), 7);
  EXPECT_EQ(hooks.volume_lock_answer(21, 0x4000, text), 7);
  EXPECT_EQ(hooks.lock_progress(31, 1, 2), 0);
  hooks.devices_changed();
  EXPECT_EQ(hooks.disk_lock_answer(41, text), 7);
  EXPECT_EQ(hooks.disk_lock_text(&owned), intptr_t(1) << 40);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(hooks.step_progress(51, 3, 1, 4), 3);
  hooks.status(67);
  EXPECT_EQ(hooks.error(61, 62, 24, 9, text, 2), 2);
  EXPECT_EQ(hooks.progress(5, 10), 0);
  EXPECT_TRUE(hooks.user_op_run(71, 3, reinterpret_cast<intptr_t>(&value)));
  EXPECT_EQ(hooks.user_op_release(81), 0);
  hooks.user_op_query(91, reinterpret_cast<intptr_t>(&old_word),
                      reinterpret_cast<intptr_t>(&new_word), reinterpret_cast<intptr_t>(&value),
                      reinterpret_cast<intptr_t>(&out));
  EXPECT_EQ(out, 7);

  const std::vector<Call> expected = {
      {"OnSectorError", {11, 2, 900, 12}},
      {"OnLockFailed", {21, 0x4000, text}},
      {"OnLockProgress", {31, 1, 2}},
      {"OnDisksChanged", {}},
      {"OnDiskOpenFailed", {41, text}},
      {"GetDiskOpenValue", {}},
      {"OnStepProgress", {51, 3, 1, 4}},
      {"OnJournalStep", {67}},
      {"OnOperationError", {61, 62, 24, 9, text, 2}},
      {"OnProgress", {5, 10}},
      {"RunUserOperation", {3, 71, 17}},
      {"ModelUserOperation", {4, 91, 5, 17}},
  };
  EXPECT_EQ(callback.Calls(), expected);
  // Running and discarding user operations do not go through RunCall.
  EXPECT_EQ(callback.run_calls, 11);
  PopCallback(&callback);
}

class CountingOperation : public UserOperation {
 public:
  CountingOperation(int& runs, bool& destroyed) : runs_(runs), destroyed_(destroyed) {}
  ~CountingOperation() override { destroyed_ = true; }
  int32_t EngineValue() override { return 100; }
  void Describe(Processor::String& text) override { text = u"counting"; }
  bool Run() override { return ++runs_ > 0; }

 private:
  int& runs_;
  bool& destroyed_;
};

// The base answers user operations from the registry; the discard is the base's even on a
// callback that overrides it, so the registry always lets go of the operation.
TEST_F(CallbackStackTest, UserOperationsAreRunModelledAndDiscardedByTheBase) {
  Callback plain;
  RecordingCallback overriding;
  int runs = 0;
  bool destroyed = false;
  engine_.command_answers[67] = 81;
  auto* operation = new CountingOperation(runs, destroyed);
  operation->Enqueue();
  ASSERT_EQ(operation->journal_entry(), 81);
  int id = operation->id();
  int unknown = id + 1;
  int out = -1;
  const intptr_t id_pointer = reinterpret_cast<intptr_t>(&id);

  PushCallback(&plain);
  const EngineHooks hooks = engine_.GetHooks();
  EXPECT_TRUE(hooks.user_op_run(81, 0, id_pointer));
  EXPECT_FALSE(hooks.user_op_run(81, 0, reinterpret_cast<intptr_t>(&unknown)));
  EXPECT_EQ(runs, 1);
  hooks.user_op_query(81, 0, 0, reinterpret_cast<intptr_t>(&unknown),
                      reinterpret_cast<intptr_t>(&out));
  EXPECT_EQ(out, -1);
  hooks.user_op_query(81, 0, 0, id_pointer, reinterpret_cast<intptr_t>(&out));
  EXPECT_EQ(out, 100);

  PushCallback(&overriding);
  hooks.user_op_release(81);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(overriding.Calls().empty());
  PopCallback(&overriding);
  PopCallback(&plain);
}

// The real engine's slots, each set and read back through its own accessor pair.
TEST(RealEngineHooks, EachSlotOfTheEngineReachesItsOperation) {
  RecordingCallback callback;
  PushCallback(&callback);
  int value = 17;
  int out = 0;
  uint8_t owned = 0;
  EXPECT_EQ(call_hook_io_error(1, 2, 3, 4), 7);
  EXPECT_EQ(call_hook_volume_lock_answer(2, 0, 0), 7);
  call_hook_lock_progress(3, 1, 1);
  call_hook_devices_changed();
  EXPECT_EQ(call_hook_disk_lock_answer(5, 0), 7);
  call_hook_disk_lock_text(&owned);
  call_hook_step_progress(7, 0, 1, 2);
  call_hook_status(8);
  call_hook_error(9, 0, 0, 0, 0, 0);
  call_hook_progress(10, 20);
  EXPECT_TRUE(call_hook_user_op_run(11, 0, reinterpret_cast<intptr_t>(&value)));
  call_hook_user_op_release(12);
  call_hook_user_op_query(13, 0, reinterpret_cast<intptr_t>(&value),
                          reinterpret_cast<intptr_t>(&value), reinterpret_cast<intptr_t>(&out));
  std::vector<std::string> reached;
  for (const Call& call : callback.Calls()) reached.push_back(call.operation);
  const std::vector<std::string> expected = {
      "OnSectorError",    "OnLockFailed",     "OnLockProgress",   "OnDisksChanged",
      "OnDiskOpenFailed", "GetDiskOpenValue", "OnStepProgress",   "OnJournalStep",
      "OnOperationError", "OnProgress",       "RunUserOperation", "ModelUserOperation"};
  EXPECT_EQ(reached, expected);
  PopCallback(&callback);
  EXPECT_EQ(get_hook_io_error(), nullptr);
  EXPECT_EQ(get_hook_user_op_query(), nullptr);
  EXPECT_EQ(get_hook_status(), nullptr);
}

TEST(EngineSelection, SavesTheDiskFilterOnlyWhenOneIsSet) {
  for (intptr_t filter : {0, 3}) {
    ScriptedEngine engine;
    engine.queries[6] = filter;
    PushEngineSelection2();
    PopEngineSelection2();
    std::vector<ScriptedEngine::SentCommand> expected = {{60, 139}};
    if (filter != 0) expected.push_back({60, 34});
    for (int id : {36, 42, 133, 50}) expected.push_back({60, id});
    expected.push_back({59, 139});
    EXPECT_EQ(engine.Commands(), expected) << "filter " << filter;
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
