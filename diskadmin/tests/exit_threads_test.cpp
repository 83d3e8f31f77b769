// The application's exit after the engine raised a change notice on another thread: the engine's
// shutdown waits for that thread while the notice waits for the GUI lock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "diskadmin/tests/da_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

// A computer whose device-event thread raises a change notice as its devices close, and which
// waits for that thread, as the local computer's does on its way out.
class NoticeAtCloseComputer : public plain_computer {
 public:
  explicit NoticeAtCloseComputer(DevicesChangedHook notice) : notice_(notice) {}
  void close_devices() override {
    std::future<void> noticeThread = std::async(std::launch::async, notice_);
    // A deadlock never ends: fail instead of stopping the whole run at its time limit.
    if (noticeThread.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the shutdown waits for a notice that waits for the GUI lock";
      std::abort();
    }
    plain_computer::close_devices();
  }

 private:
  DevicesChangedHook notice_;
};

class ExitTest : public datest::DaTest {};

TEST_F(ExitTest, ExitWhileTheEventThreadRaisesANoticeShutsTheEngineDownAndKeepsTheNotice) {
  ASSERT_TRUE(da_init(kInitNoLocalComputer));
  const DevicesChangedHook notice = engine.GetHooks().devices_changed;
  ASSERT_NE(notice, nullptr);
  (new NoticeAtCloseComputer(notice))->register_computer();
  da().clearChores();

  // On the GUI thread, holding the GUI lock, as a key's handler that ends the program does.
  da().exit(0);

  EXPECT_FALSE(da_is_initialized());
  EXPECT_EQ(first_computer(), nullptr);
  FXVelmoraApp::ChoreRecord chore;
  ASSERT_TRUE(da().takeChore(chore)) << "the notice reached the application";
  EXPECT_EQ(chore.target, &da());
  EXPECT_EQ(chore.selector, uint32_t(FXVDaApp::ChoreRefreshDevices));
  EXPECT_FALSE(da().takeChore(chore));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
