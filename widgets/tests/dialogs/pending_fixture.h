#pragma once
// The pending dialog's fixture: the application on the headless screen with its resource folder,
// the monotonic clock replaced by one the test moves, and a dialog made on demand (with or
// without the banner pictures in the folder). GUI thread, except where a test says otherwise.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "appframe/tests/app_fixture.h"
#include "core/monotonic_clock.h"
#include "toolkit/core/object.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/pending_dialog.h"

namespace pendingtest {

// The clock the dialog reads, in milliseconds.
extern std::atomic<uint64_t> fakeMilliseconds;

// Runs `action` when a chore or any message reaches it.
class Actor : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    if (action) action();
    return 1;
  }
  std::function<void()> action;
};

// Presses the button answering `flag` (0x4 yes, 0x8 no) of the dialog's cancel question.
void answerQuestion(FXVPendingDialog* dialog, uint32_t flag);

class PendingTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A created dialog over the root window; the banner pictures are in the folder when asked.
  FXVPendingDialog* makeDialog(uint32_t options, bool banner = false);
  void setSeconds(double seconds) { fakeMilliseconds = uint64_t(seconds * 1000); }
  // The time line's text.
  std::u16string timeText() const;

  FXVPendingDialog* dialog = nullptr;

 private:
  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace pendingtest
