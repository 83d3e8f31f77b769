// The cross-thread services on the headless screen: a worker's modal loop with the GUI held,
// the chore queue, the busy state and the busy time-out of the worker runner on a fake clock.
// Every wait on another thread has a watchdog, so a lost wake-up fails instead of hanging.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "appframe/tests/quiet_progress_display.h"
#include "appframe/thread_manager.h"
#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "core/monotonic_clock.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/app/app_core.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/composite.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr grtest::HeadlessMode kMode{"640x480x8", 640, 480, 8};
constexpr auto kWatchdog = std::chrono::seconds(10);

std::atomic<uint64_t> fakeMicroseconds{0};
uint64_t fakeClock() { return fakeMicroseconds.load(); }

// Counts the loop turns the GUI thread takes.
class ThreadsApp : public FXVelmoraApp {
 public:
  bool runOneEvent() override {
    if (isGuiThread()) ++guiTurns;
    return FXVelmoraApp::runOneEvent();
  }
  // A blocking turn asks here just before it waits. With `skipWaitsWithChores` a turn that would
  // wait with a chore queued is counted and does not wait, so the fault fails instead of hanging.
  bool beforeWait() override {
    if (!isGuiThread()) return FXVelmoraApp::beforeWait();
    ++guiWaits;
    if (skipWaitsWithChores && peekEvent()) {
      ++waitsWithChores;
      return true;
    }
    return FXVelmoraApp::beforeWait();
  }
  std::atomic<int> guiTurns{0};
  std::atomic<int> guiWaits{0};
  bool skipWaitsWithChores = false;
  int waitsWithChores = 0;
};

// What the busy window double went through; GUI thread.
struct BusyLog {
  int alive = 0;
  int showCalls = 0;
  bool showing = false;
};
BusyLog busyLog;

class BusyDouble : public FXComposite, public QuietProgressDisplay {
 public:
  explicit BusyDouble(FXApp* application) : FXComposite(application, nullptr, 0, 0, 0, 200, 60) {
    ++busyLog.alive;
  }
  ~BusyDouble() override {
    --busyLog.alive;
    busyLog.showing = false;
  }
  void showWindow() override {
    ++busyLog.showCalls;
    busyLog.showing = true;
  }
  void hideWindow() override { busyLog.showing = false; }
  bool isEnabled() override { return true; }
};

class Window : public FXComposite {
 public:
  using FXComposite::FXComposite;
  void paintTree(const FXRectangle& rectangle, FXPaintDevice* device) override {
    {
      const std::lock_guard lock(mutex);
      painters.push_back(std::this_thread::get_id());
    }
    changed.notify_all();
    FXComposite::paintTree(rectangle, device);
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::thread::id> painters;
};

// A chore target that records what it was sent, on which thread, and refuses the first
// `refusals` chores.
class ChoreTarget : public FXObject {
 public:
  ChoreTarget(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    log.push_back(name + std::to_string(fxselid(selector)) + ":" +
                  std::to_string(reinterpret_cast<intptr_t>(data)));
    if (refusals == 0) return 1;
    --refusals;
    return 0;
  }
  std::string name;
  std::vector<std::string>& log;
  int refusals = 0;
};

int deletedParameters = 0;
struct CountedParameter : FXVelmoraApp::choreParam {
  ~CountedParameter() override { ++deletedParameters; }
};

class AppThreads : public ::testing::Test {
 public:
  // Runs every queued chore on this thread, one a turn as the loop does.
  void deliverChores() {
    for (int i = 0; i < 20; ++i) app->handleChores();
  }

 protected:
  AppThreads() {
    previousClock = Processor::SetMonotonicSource(&fakeClock);
    fakeMicroseconds = 0;
    busyLog = {};
    grtest::PrepareHeadlessScreen(kMode);
    app = new ThreadsApp;
    openDisplayWithDefaults(*app);
    app->create();
    app->enableProgressDialog();
    fxvWidgetCreators().progressDialog = [this](FXWindow*, const FXUnicodeString&, uint32_t,
                                                int32_t, int32_t, int32_t, int32_t) {
      return static_cast<FXVProgressBase*>(new BusyDouble(app));
    };
  }
  ~AppThreads() override {
    app->removeGlobalHooks();
    delete app;
    fxvWidgetCreators() = FXVWidgetCreators{};
    grtest::CloseHeadlessScreen();
    Processor::SetMonotonicSource(previousClock);
  }

  ThreadsApp* app = nullptr;
  Processor::MonotonicSource previousClock = nullptr;
};

// ---- A worker's modal loop with the GUI held.

constexpr int kChoresToClose = 8;

struct ModalRun {
  ThreadsApp* app;
  FXComposite* box;
  Window* canvas;
  std::atomic<bool> boxUp{false};
  std::atomic<int> handled{0};
  std::atomic<bool> handledOffGui{true};
  int guiTurnsBefore = 0;
  int guiTurnsInside = 0;
  bool repainted = false;
};

// Closes the box at the last of the chores the user thread sends.
class BoxCloser : public FXObject {
 public:
  explicit BoxCloser(ModalRun& run) : run(run) {}
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    if (run.app->isGuiThread()) run.handledOffGui = false;
    if (++run.handled == kChoresToClose) run.app->stopModal(run.box, 7);
    return 1;
  }
  ModalRun& run;
};

int32_t runBox(void* raw) {
  auto& run = *static_cast<ModalRun*>(raw);
  run.guiTurnsBefore = run.app->guiTurns;
  run.box->create();
  run.box->show();
  run.boxUp = true;
  const int32_t code = run.app->runModalFor(run.box);
  run.box->hide();
  run.guiTurnsInside = run.app->guiTurns - run.guiTurnsBefore;
  run.canvas->update();
  return code;
}

int32_t modalJob(void* raw) {
  auto& run = *static_cast<ModalRun*>(raw);
  const int32_t code = run.app->callOnGuiThread(runBox, raw);
  // The GUI thread paints the damage the call left once the call lets it go.
  std::unique_lock lock(run.canvas->mutex);
  run.repainted = run.canvas->changed.wait_for(lock, kWatchdog, [&] {
    for (std::thread::id painter : run.canvas->painters)
      if (painter != std::this_thread::get_id()) return true;
    return false;
  });
  return code;
}

TEST_F(AppThreads, AWorkersModalLoopRunsWhileTheGuiThreadWaitsThenTheGuiRepaints) {
  auto* canvas = new Window(app, nullptr, 0, 0, 0, 100, 100);
  canvas->create();
  canvas->show();
  auto* box = new FXComposite(app, nullptr, 0, 200, 200, 80, 40);
  ModalRun run{app, box, canvas};
  BoxCloser closer(run);
  std::thread user([&] {
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (!run.boxUp && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    for (int sent = 0; sent < kChoresToClose; ++sent) {
      while (run.handled < sent && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
      app->addChore(&closer, 1, nullptr, nullptr, false);
    }
  });
  EXPECT_EQ(app->runInWorkerThread(modalJob, &run), 7);
  user.join();
  EXPECT_EQ(run.handled, kChoresToClose);
  EXPECT_TRUE(run.handledOffGui) << "the GUI thread took the worker's events";
  EXPECT_EQ(run.guiTurnsInside, 0) << "the GUI thread ran its loop beside the modal one";
  EXPECT_TRUE(run.repainted);
}

TEST_F(AppThreads, OnTheGuiThreadACallDoesNotTouchTheGuiLock) {
  const int32_t answer = app->callOnGuiThread(
      [](int32_t value) -> int32_t {
        // A second holder on this thread would make a release here unbalanced.
        return value + 1;
      },
      41);
  EXPECT_EQ(answer, 42);
}

// ---- Chores.

TEST_F(AppThreads, ChoresAreReplacedRemovedRequeuedAndSetAside) {
  struct Case {
    const char* name;
    void (*script)(FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test);
    std::vector<std::string> delivered;
    int parametersDeleted;
  };
  const Case cases[] = {
      {"replace keeps one, the new one, at the end",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         app.addChore(&a, 1, new CountedParameter, nullptr, false);
         app.addChore(&b, 1, nullptr, reinterpret_cast<void*>(5), false);
         app.addChore(&a, 1, nullptr, reinterpret_cast<void*>(2), true);
         test.deliverChores();
       },
       {"B1:5", "A1:2"}, 1},
      {"remove with selector 0 drops all of the target's",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         app.addChore(&a, 1, new CountedParameter, nullptr, false);
         app.addChore(&b, 3, nullptr, nullptr, false);
         app.addChore(&a, 2, new CountedParameter, nullptr, false);
         app.removeChores(&a, 0);
         test.deliverChores();
       },
       {"B3:0"}, 2},
      {"remove with a selector drops only those",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         app.addChore(&a, 1, nullptr, nullptr, false);
         app.addChore(&a, 2, new CountedParameter, nullptr, false);
         app.addChore(&b, 2, nullptr, nullptr, false);
         app.removeChores(&a, 2);
         test.deliverChores();
       },
       {"A1:0", "B2:0"}, 1},
      {"a refused chore comes back after the others, its parameter kept",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         a.refusals = 1;
         app.addChore(&a, 1, nullptr, reinterpret_cast<void*>(9), false);
         app.addChore(&b, 1, nullptr, nullptr, false);
         test.deliverChores();
       },
       {"A1:9", "B1:0", "A1:9"}, 0},
      {"chores set aside while suspended queue behind those added meanwhile",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         app.addChore(&a, 1, nullptr, nullptr, false);
         app.suspend();
         app.addChore(&b, 1, nullptr, nullptr, false);
         test.deliverChores();
         app.addChore(&b, 2, nullptr, nullptr, false);
         app.resume();
         test.deliverChores();
       },
       {"B1:0", "B2:0", "A1:0"}, 0},
      {"clearChores drops every chore, set aside too",
       [](FXVelmoraApp& app, ChoreTarget& a, ChoreTarget& b, AppThreads& test) {
         app.addChore(&a, 1, new CountedParameter, nullptr, false);
         app.suspend();
         app.addChore(&b, 1, new CountedParameter, nullptr, false);
         app.clearChores();
         app.resume();
         test.deliverChores();
       },
       {}, 2},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    std::vector<std::string> log;
    ChoreTarget a("A", log);
    ChoreTarget b("B", log);
    deletedParameters = 0;
    entry.script(*app, a, b, *this);
    EXPECT_EQ(log, entry.delivered);
    // A delivered parameter is the message's data: the recorded pointer is not compared.
    EXPECT_EQ(deletedParameters, entry.parametersDeleted);
  }
}

// A target that refuses each chore `refusals` times before it takes it; GUI thread.
class Refuser : public FXObject {
 public:
  Refuser(ThreadsApp& app, int refusals) : app(app), refusals(refusals) {}
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    if (delivered++ == 0) waitsAtFirst = app.guiWaits;
    if (++refused <= refusals) return 0;
    refused = 0;
    waitsAtLast = app.guiWaits;
    ++taken;
    if (stopModal) app.stopModalCode(1);
    return 1;
  }
  ThreadsApp& app;
  int refusals;
  bool stopModal = false;
  int refused = 0;
  int delivered = 0;
  int waitsAtFirst = 0;
  int waitsAtLast = 0;
  std::atomic<int> taken{0};
};

// No loop waits between a refused chore's turns: a blocking wait here, with no timer, would
// sleep until some input came.
TEST_F(AppThreads, ARefusedChoreRunsTurnAfterTurnInEveryLoopWithoutAWait) {
  struct Case {
    const char* name;
    void (*run)(ThreadsApp& app, Refuser& target);
  };
  const Case cases[] = {
      {"turns run one by one",
       [](ThreadsApp& app, Refuser& target) {
         while (target.taken == 0) app.runOneEvent();
       }},
      {"a modal loop",
       [](ThreadsApp& app, Refuser& target) {
         target.stopModal = true;
         EXPECT_EQ(app.runModal(), 1);
       }},
      {"turns while there is work",
       [](ThreadsApp& app, Refuser&) { app.runWhileEvents(nullptr); }},
  };
  app->skipWaitsWithChores = true;
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    Refuser target(*app, 300);
    app->addChore(&target, 1, nullptr, nullptr, false);
    entry.run(*app, target);
    EXPECT_EQ(target.taken, 1);
    EXPECT_EQ(target.delivered, 301);
    EXPECT_EQ(target.waitsAtLast, target.waitsAtFirst) << "a loop came to its wait";
    EXPECT_EQ(app->waitsWithChores, 0);
  }
}

// Another thread posts into an empty queue (which wakes the sleeping loop) and into one that
// holds a refused chore (which does not); every chore is taken without a watchdog's wake-up.
TEST_F(AppThreads, ChoresPostedFromAThreadBesideRefusedOnesAreAllTaken) {
  constexpr int kPairs = 20;
  Refuser target(*app, 50);
  std::atomic<bool> timedOut{false};
  std::atomic<bool> finished{false};
  std::thread poster([&] {
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    for (int pair = 0; pair < kPairs; ++pair) {
      while (target.taken < 2 * pair && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
      app->addChore(&target, 1, nullptr, nullptr, false);
      std::this_thread::yield();
      app->addChore(&target, 2, nullptr, nullptr, false);
    }
  });
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (!finished && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (finished) return;
    timedOut = true;
    FXVelmoraApp::wakeEventLoop();
  });
  while (target.taken < 2 * kPairs && !timedOut) app->runOneEvent();
  finished = true;
  poster.join();
  watchdog.join();
  EXPECT_FALSE(timedOut) << "the loop slept with a chore queued";
  EXPECT_EQ(target.taken, 2 * kPairs);
}

// ---- The busy state.

TEST_F(AppThreads, BeginBusyTwiceThenEndBusyWithTheFirstTokenEndsIt) {
  const int32_t first = app->beginBusy();
  const int32_t second = app->beginBusy();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(busyLog.alive, 1);
  EXPECT_NE(app->getModalWindow(), nullptr);
  EXPECT_EQ(app->endBusy(first), 0);
  EXPECT_EQ(busyLog.alive, 0);
  EXPECT_EQ(app->getModalWindow(), nullptr);
}

// A worker job that moves the fake clock and, at each step, has the GUI thread look at the busy
// window and the wait cursor.
struct BusyRun {
  ThreadsApp* app;
  std::vector<uint64_t> stepsMs;
  std::vector<std::string> seen;
};

// A chore a turn: the look queued behind a pass runs in a turn that began, timers first, after
// the clock moved.
class Looker : public FXObject {
 public:
  static constexpr uint32_t kLook = 1;
  static constexpr uint32_t kPass = 2;
  explicit Looker(BusyRun& run) : run(run) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxselid(selector) == kPass) return 1;
    std::string state = busyLog.showing ? "window" : "-";
    state += run.app->getCore()->isWaitCursorShowing() ? "+cursor" : "";
    {
      const std::lock_guard lock(mutex);
      run.seen.push_back(state);
    }
    looked.notify_all();
    return 1;
  }
  BusyRun& run;
  std::mutex mutex;
  std::condition_variable looked;
};

int32_t busyJob(void* raw) {
  auto& [run, looker] = *static_cast<std::pair<BusyRun*, Looker*>*>(raw);
  for (uint64_t ms : run->stepsMs) {
    fakeMicroseconds = ms * 1000;
    std::unique_lock lock(looker->mutex);
    const size_t wanted = run->seen.size() + 1;
    lock.unlock();
    run->app->addChore(looker, Looker::kPass, nullptr, nullptr, false);
    run->app->addChore(looker, Looker::kLook, nullptr, nullptr, false);
    lock.lock();
    if (!looker->looked.wait_for(lock, kWatchdog, [&] { return run->seen.size() >= wanted; }))
      return 0;
  }
  return 1;
}

TEST_F(AppThreads, ABusyRunShowsTheWindowAndTheWaitCursorOnlyPastFiveSeconds) {
  struct Case {
    std::vector<uint64_t> stepsMs;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {{1000}, {"-"}},
      {{1000, 4999, 5000, 10000}, {"-", "-", "window+cursor", "window+cursor"}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.stepsMs.back());
    fakeMicroseconds = 0;
    busyLog.showCalls = 0;
    FXVProgressRecord first;
    first.flags = ProgressBusyRun | ProgressNoRefresh | ProgressText;
    first.text = u"Copying";
    app->postProgress(first);
    BusyRun run{app, entry.stepsMs, {}};
    Looker looker(run);
    std::pair<BusyRun*, Looker*> job{&run, &looker};
    EXPECT_EQ(app->runInWorkerThread(busyJob, &job), 1);
    EXPECT_EQ(run.seen, entry.seen);
    EXPECT_EQ(busyLog.showCalls > 0, entry.seen.back() != "-");
    EXPECT_EQ(busyLog.alive, 0) << "the busy window outlived the run";
    EXPECT_FALSE(app->getCore()->isWaitCursorShowing());
    EXPECT_EQ(app->getModalWindow(), nullptr);
  }
}

// ---- The thread manager.

struct ManagedJob {
  FXVThreadManager* manager;
  std::atomic<int> runs{0};
  std::mutex mutex;
  std::condition_variable stage;
  bool posted = false;
  bool detached = false;
  bool finished = false;
};

int32_t managedJob(void* raw) {
  auto& job = *static_cast<ManagedJob*>(raw);
  ++job.runs;
  job.manager->postChore(1, new CountedParameter, nullptr, false);
  std::unique_lock lock(job.mutex);
  job.posted = true;
  job.stage.notify_all();
  job.stage.wait_for(lock, kWatchdog, [&] { return job.detached; });
  lock.unlock();
  // Dropped: the window went; the manager deletes the parameter.
  job.manager->postChore(2, new CountedParameter, nullptr, false);
  lock.lock();
  job.finished = true;
  job.stage.notify_all();
  return 0;
}

TEST_F(AppThreads, AThreadManagerRunsOneWorkerAndDropsItsChoresAfterDetach) {
  deletedParameters = 0;
  auto* window = new FXComposite(app, nullptr, 0, 0, 0, 50, 50);
  ManagedJob job;
  job.manager = new FXVThreadManager(window);
  EXPECT_EQ(job.manager->start(managedJob, &job), 1);
  EXPECT_EQ(job.manager->start(managedJob, &job), 1);
  {
    std::unique_lock lock(job.mutex);
    EXPECT_TRUE(job.stage.wait_for(lock, kWatchdog, [&] { return job.posted; }));
    job.manager->detach();
    EXPECT_FALSE(job.manager->isAttached());
    job.detached = true;
  }
  job.stage.notify_all();
  // The window's reference; the worker's goes when its job returns, on the worker.
  job.manager->Release();
  {
    std::unique_lock lock(job.mutex);
    EXPECT_TRUE(job.stage.wait_for(lock, kWatchdog, [&] { return job.finished; }));
  }
  EXPECT_EQ(job.runs, 1);
  EXPECT_EQ(deletedParameters, 1) << "the chore after detach was not dropped";
  // The chore queued while attached goes with its window.
  delete window;
  EXPECT_EQ(deletedParameters, 2);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
