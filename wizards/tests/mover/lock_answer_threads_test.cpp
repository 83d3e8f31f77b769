// The mover callback's lock answer from the commit's worker: a partition that is not one of this
// program's free volumes is never used without its lock silently; the application's lock dialog
// asks the user.

#include <gtest/gtest.h>

#include <vector>

#include "diskadmin/lock_dialog.h"
#include "operations/callback.h"
#include "toolkit/controls/button.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using DaProcessor::EngineHooks;

// Presses a button of the lock dialog once it is up.
class LockAnswerer : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    auto* dialog = dynamic_cast<FXVDaLockDialog*>(application->getModalWindow());
    if (dialog == nullptr) {
      application->addTimeout(5, this, 1);
      return 1;
    }
    shown = true;
    dialog->handle(dialog, fxsel(MsgCommand, press), nullptr);
    return 1;
  }
  FXVelmoraApp* application = nullptr;
  uint32_t press = 0;
  bool shown = false;
};

class LockTest : public movertest::MoverTest {};

TEST_F(LockTest, PartitionsHeldElsewhereReachTheLockDialog) {
  struct Case {
    const char* what;
    bool active;
    intptr_t detail;
  };
  const Case cases[] = {
      {"unknown partition before the commit", false, 0},
      {"unknown partition during the commit", true, 0},
      {"a holder with users", true, 0x5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FXVMoverCallback callback(&da());
    if (c.active) callback.activate(0, 0x210);
    DaProcessor::PushCallback(&callback);
    LockAnswerer answerer;
    answerer.application = &da();
    answerer.press = 70;  // give up
    intptr_t given = 0;
    onWorker([&] {
      da().addChore(&answerer, 1, nullptr, nullptr, false);
      given = engine.GetHooks().volume_lock_answer(0x7777, 0, c.detail);
    });
    EXPECT_TRUE(answerer.shown);
    EXPECT_EQ(given, 1);
    EXPECT_NE(given, FXVMoverCallback::GoOnUnlocked);
    DaProcessor::PopCallback(&callback);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
