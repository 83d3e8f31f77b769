#include "core/operation.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/control.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

// Notes each notification it gets in a shared journal, as "name:code".
class JournalListener : public ControlListener {
 public:
  JournalListener(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void ControlNotify(int32_t code) override {
    journal_.push_back(name_ + ":" + std::to_string(code));
  }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

// A control whose value changes behind its back, as an engine-bound one does.
class ValueControl : public Control {
 public:
  explicit ValueControl(Operation* owner, bool* destroyed = nullptr)
      : Control(owner), destroyed_(destroyed) {}
  ~ValueControl() override {
    if (destroyed_) *destroyed_ = true;
  }
  int32_t GetText(String& out) override {
    out = String(u"v");
    return out.length();
  }
  void SetText(const String&) override { NotifyOwner(7); }
  bool IsChanged(int32_t) override {
    const bool changed = pending_change;
    pending_change = false;
    return changed;
  }

  bool pending_change = false;

 private:
  bool* destroyed_;
};

TEST(ControlTest, ListenersAreToldInTheOrderTheyWereAdded) {
  std::vector<std::string> journal;
  JournalListener a(journal, "a");
  JournalListener b(journal, "b");
  ValueControl control(nullptr);
  control.AddListener(&a);
  control.AddListener(&b);
  control.AddListener(&a);
  control.NotifyListeners(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3", "a:3"}));

  journal.clear();
  control.RemoveListener(&a);  // the first entry only
  control.NotifyListeners(-1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:-1", "a:-1"}));

  journal.clear();
  control.RemoveListener(&a);
  control.RemoveListener(&a);  // no entry left: nothing happens
  control.RemoveListener(&b);
  control.NotifyListeners(1);
  EXPECT_TRUE(journal.empty());
}

TEST(ControlTest, BaseValueOperationsAreNeutral) {
  ValueControl control(nullptr);
  control.StepUp();
  control.StepDown();
  control.SetNumber(12.5L);
  EXPECT_TRUE(control.CanStepUp());
  EXPECT_TRUE(control.CanStepDown());
  EXPECT_EQ(control.GetLimit(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(control.GetNumber(), 0.0L);
  EXPECT_FALSE(control.Control::IsChanged(0));
  control.NotifyOwner(1);  // no owner: nothing to tell
  EXPECT_EQ(control.GetOwner(), nullptr);
}

// Records the controls it is told about.
class RecordingOperation : public Operation {
 public:
  void ControlChanged(Control* control, int32_t value) override {
    told.push_back({control, value});
    Operation::ControlChanged(control, value);
  }
  std::vector<std::pair<Control*, int32_t>> told;
};

TEST(OperationTest, ControlsAreKeptByIdAndOwned) {
  bool first_destroyed = false;
  bool second_destroyed = false;
  bool other_destroyed = false;
  auto* first = new ValueControl(nullptr, &first_destroyed);
  {
    Operation operation;
    EXPECT_EQ(operation.FindControl(4), nullptr);
    EXPECT_EQ(operation.AddControl(4, first), first);
    auto* second = new ValueControl(&operation, &second_destroyed);
    EXPECT_EQ(operation.AddControl(4, second), second);
    EXPECT_EQ(operation.FindControl(4), second);
    operation.AddControl(-2, new ValueControl(&operation, &other_destroyed));
    EXPECT_NE(operation.FindControl(-2), nullptr);
    EXPECT_EQ(operation.FindControl(3), nullptr);
  }
  EXPECT_TRUE(second_destroyed);
  EXPECT_TRUE(other_destroyed);
  EXPECT_FALSE(first_destroyed);  // replaced: handed back to its creator
  delete first;
}

TEST(OperationTest, ASetControlMakesEveryChangedControlTellItsListeners) {
  std::vector<std::string> journal;
  JournalListener size_view(journal, "size");
  JournalListener label_view(journal, "label");
  JournalListener free_view(journal, "free");
  RecordingOperation operation;
  auto* size = new ValueControl(&operation);
  auto* label = new ValueControl(&operation);
  auto* free_space = new ValueControl(&operation);
  operation.AddControl(20, size);
  operation.AddControl(5, label);
  operation.AddControl(-1, free_space);
  size->AddListener(&size_view);
  label->AddListener(&label_view);
  free_space->AddListener(&free_view);

  free_space->pending_change = true;
  label->pending_change = true;
  size->SetText(u"1 GB");  // tells the owner, which asks every control in id order

  ASSERT_EQ(operation.told.size(), 1u);
  EXPECT_EQ(operation.told[0].first, size);
  EXPECT_EQ(operation.told[0].second, 7);
  EXPECT_EQ(journal, (std::vector<std::string>{"free:-1", "label:-1"}));

  journal.clear();
  size->pending_change = true;
  operation.NotifyChangedControls(9);
  EXPECT_EQ(journal, (std::vector<std::string>{"size:9"}));
}

class CountedCall : public PostedCall {
 public:
  CountedCall(int& runs, int& destroyed) : runs_(runs), destroyed_(destroyed) {}
  ~CountedCall() override { ++destroyed_; }
  void Run() override { ++runs_; }

 private:
  int& runs_;
  int& destroyed_;
};

// Stands in for the GUI's messenger: questions get a scripted answer, posted calls wait until
// the owning thread runs them.
class ScriptedMessenger : public Messenger {
 public:
  explicit ScriptedMessenger(uint32_t answer) : answer_(answer) {}

  uint32_t Ask(const Message& message) override {
    std::lock_guard hold(lock_);
    asked.push_back(message.code);
    return answer_;
  }
  void Post(std::unique_ptr<PostedCall> call) override {
    std::lock_guard hold(lock_);
    pending_.push_back(std::move(call));
  }
  void CancelPosts() override {
    std::lock_guard hold(lock_);
    pending_.clear();
  }
  // The owning thread's turn: runs what was posted, in order.
  void RunPending() {
    std::vector<std::unique_ptr<PostedCall>> calls;
    {
      std::lock_guard hold(lock_);
      calls.swap(pending_);
    }
    for (auto& call : calls) call->Run();
  }

  std::vector<uint32_t> asked;

 private:
  std::mutex lock_;
  uint32_t answer_;
  std::vector<std::unique_ptr<PostedCall>> pending_;
};

TEST(OperationTest, QuestionsAndPostsGoToTheDelegate) {
  ScriptedMessenger gui(0x200);
  Operation operation;
  operation.SetDelegate(&gui);
  Message message;
  message.code = 0x101F4;
  int runs = 0;
  int destroyed = 0;
  core_test::FinishWithin("posting worker", [&] {
    std::thread worker([&] {
      EXPECT_EQ(operation.Ask(message), 0x200u);
      operation.Post(std::make_unique<CountedCall>(runs, destroyed));
      operation.Post(std::make_unique<CountedCall>(runs, destroyed));
    });
    worker.join();
  });
  EXPECT_EQ(gui.asked, (std::vector<uint32_t>{0x101F4}));
  EXPECT_EQ(runs, 0);  // not before the owning thread's turn
  gui.RunPending();
  EXPECT_EQ(runs, 2);

  operation.Post(std::make_unique<CountedCall>(runs, destroyed));
  operation.CancelPosts();
  gui.RunPending();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(destroyed, 3);
}

TEST(OperationTest, WithoutADelegateQuestionsGetNoAnswerAndPostsAreDropped) {
  Operation operation;
  Message message;
  message.flags = 0x20 | 0x20000;
  EXPECT_EQ(operation.Ask(message), 0u);
  int runs = 0;
  int destroyed = 0;
  operation.Post(std::make_unique<CountedCall>(runs, destroyed));
  operation.CancelPosts();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
