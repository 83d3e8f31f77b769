// Signals against the event loop: a helper thread's signal ends a blocking wait, and the next
// turn delivers the message. Run under ThreadSanitizer too; a watchdog timer ends a wait that
// the signal failed to end.

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/tests/open_display.h"

namespace VELMORA_TEST_FILE {

namespace {

using Clock = std::chrono::steady_clock;

class Target : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    received.push_back({fxseltype(selector), fxselid(selector), data});
    return 1;
  }
  struct Message {
    uint32_t type;
    uint32_t identifier;
    void* data;
  };
  std::vector<Message> received;
};

class LoopSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    grtest::PrepareHeadlessScreen(grtest::kHeadless16);
    app.emplace();
    openDisplayWithDefaults(*app);
    // Whatever the opening left to do, so that the next turn has to wait.
    while (app->peekEvent()) app->runOneEvent();
  }
  void TearDown() override {
    app.reset();
    grtest::CloseHeadlessScreen();
  }

  std::optional<FXApp> app;
};

TEST_F(LoopSignals, AHelperThreadsSignalEndsABlockingWaitAndTheNextTurnDeliversIt) {
  Target target;
  Target watchdog;
  app->addSignal(SIGUSR1, &target, 4, false, 0);
  app->addTimeout(10000, &watchdog, 1);
  const pthread_t gui = pthread_self();
  std::thread raiser([gui] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(gui, SIGUSR1);
  });
  const Clock::time_point start = Clock::now();
  app->runOneEvent();
  raiser.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(watchdog.received.empty());
  if (target.received.empty()) app->runOneEvent();
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].type, uint32_t(MsgSignal));
  EXPECT_EQ(target.received[0].identifier, 4u);
  EXPECT_EQ(target.received[0].data, reinterpret_cast<void*>(intptr_t(SIGUSR1)));
  // Delivered once: the flag was taken.
  EXPECT_FALSE(app->handleSignals());
  app->removeSignal(SIGUSR1);
}

TEST_F(LoopSignals, ARefusedHandlerWarnsAndLeavesTheSlotUninstalled) {
  Target target;
  testing::internal::CaptureStderr();
  app->addSignal(SIGKILL, &target, 1, true, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FXApp::addSignal: error setting signal handler\n");
  EXPECT_FALSE(app->handleSignals());
  testing::internal::CaptureStderr();
  app->removeSignal(SIGKILL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
