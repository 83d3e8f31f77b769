// The callback stack under threads: engine calls on workers, answers on a "GUI" thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "core/tests/watchdog.h"
#include "operations/callback.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;

// A thread that runs the calls handed to it, in order, as the GUI's event loop would.
class GuiThread {
 public:
  GuiThread() : thread_([this] { Loop(); }) {}
  ~GuiThread() {
    Run([this] {
      stop_ = true;
      return intptr_t(0);
    });
    thread_.join();
  }

  // Runs call on the GUI thread and waits for its result.
  intptr_t Run(const std::function<intptr_t()>& call) {
    std::packaged_task<intptr_t()> task(call);
    std::future<intptr_t> result = task.get_future();
    {
      std::lock_guard hold(lock_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result.get();
  }

  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Loop() {
    while (!stop_) {
      std::unique_lock hold(lock_);
      wake_.wait(hold, [this] { return !tasks_.empty(); });
      std::packaged_task<intptr_t()> task = std::move(tasks_.front());
      tasks_.pop_front();
      hold.unlock();
      task();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<intptr_t()>> tasks_;
  bool stop_ = false;  // touched only on the GUI thread
  std::thread thread_;
};

// Answers on the GUI thread, as the screens' callbacks do.
class GuiCallback : public Callback {
 public:
  explicit GuiCallback(GuiThread& gui) : gui_(gui) {}
  ~GuiCallback() override { LeaveCallbackStack(); }

  intptr_t RunCall(const EngineCall& call) override { return gui_.Run(call); }

  int OnSectorError(int, int, int, int) override {
    answered_on = std::this_thread::get_id();
    if (on_question) on_question();
    return 5;
  }

  std::function<void()> on_question;
  std::thread::id answered_on;

 private:
  GuiThread& gui_;
};

int AskSectorError(ScriptedEngine& engine) { return engine.GetHooks().io_error(1, 2, 3, 0); }

TEST(CallbackThreads, RunCallOnAnotherThreadReturnsItsValue) {
  ScriptedEngine engine;
  GuiThread gui;
  GuiCallback callback(gui);
  PushCallback(&callback);
  int answer = 0;
  std::thread worker([&] { answer = AskSectorError(engine); });
  worker.join();
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(callback.answered_on, gui.Id());
  PopCallback(&callback);
}

// The answering thread changes the stack while the engine's worker waits for the answer.
TEST(CallbackThreads, TheAnsweringThreadMayPushAndPopMeanwhile) {
  ScriptedEngine engine;
  GuiThread gui;
  GuiCallback callback(gui);
  Callback dialog;
  callback.on_question = [&] {
    PushCallback(&dialog);
    PopCallback(&dialog);
  };
  PushCallback(&callback);
  core_test::FinishWithin("a question that pushes and pops", [&] {
    int answer = 0;
    std::thread worker([&] { answer = AskSectorError(engine); });
    worker.join();
    EXPECT_EQ(answer, 5);
  });
  PopCallback(&callback);
}

class CountingCallback : public Callback {
 public:
  void OnProgress(uint32_t, uint32_t) override {
    const int now = ++inside;
    int seen = most_inside.load();
    while (now > seen && !most_inside.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --inside;
  }

  std::atomic<int> inside{0};
  std::atomic<int> most_inside{0};
};

TEST(CallbackThreads, TwoWorkersAreAnsweredOneAtATime) {
  ScriptedEngine engine;
  CountingCallback callback;
  PushCallback(&callback);
  const ProgressHook progress = engine.GetHooks().progress;
  auto report = [&] {
    for (uint32_t done = 0; done < 20; ++done) progress(done, 20);
  };
  std::thread first(report);
  std::thread second(report);
  first.join();
  second.join();
  EXPECT_EQ(callback.most_inside.load(), 1);
  PopCallback(&callback);
}

class BlockingCallback : public Callback {
 public:
  BlockingCallback(std::promise<void>& entered, std::shared_future<void> release)
      : entered_(entered), release_(std::move(release)) {}
  ~BlockingCallback() override { LeaveCallbackStack(); }

  int OnSectorError(int, int, int, int) override {
    entered_.set_value();
    release_.wait();
    return 2;
  }

 private:
  std::promise<void>& entered_;
  std::shared_future<void> release_;
};

TEST(CallbackThreads, DestroyingACallbackInUseWaitsForItsCall) {
  ScriptedEngine engine;
  std::promise<void> entered;
  std::promise<void> release;
  auto* callback = new BlockingCallback(entered, release.get_future().share());
  PushCallback(callback);
  core_test::FinishWithin("destroying a callback in use", [&] {
    int answer = 0;
    std::thread worker([&] { answer = AskSectorError(engine); });
    entered.get_future().wait();
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
      delete callback;
      destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed.load());
    release.set_value();
    worker.join();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(answer, 2);
  });
  EXPECT_EQ(engine.GetHooks(), EngineHooks{});
}

// Closes itself while answering: a screen whose question ends it.
class SelfClosingCallback : public GuiCallback {
 public:
  using GuiCallback::GuiCallback;

  int OnSectorError(int, int, int, int) override {
    delete this;
    return 1;
  }
};

TEST(CallbackThreads, ACallbackDestroyedInsideItsOwnCallDoesNotWaitForIt) {
  ScriptedEngine engine;
  GuiThread gui;
  PushCallback(new SelfClosingCallback(gui));
  core_test::FinishWithin("a callback destroyed inside its call", [&] {
    int answer = 0;
    std::thread worker([&] { answer = AskSectorError(engine); });
    worker.join();
    EXPECT_EQ(answer, 1);
  });
  EXPECT_EQ(engine.GetHooks(), EngineHooks{});
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
