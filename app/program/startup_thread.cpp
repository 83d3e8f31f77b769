// The start-up thread: it lists the network folder once while the program starts, so that the
// first network browse finds the list filled. It owns itself: the holder's last reference goes
// on the thread, which deletes the thread object there without a join.

#include <memory>

#include "app/program/stowline_app.h"
#include "core/run_and_release.h"
#include "core/thread.h"
#include "core/thread_safe.h"
#include "files/dir_kind.h"
#include "mounting/computer_entry.h"

namespace {

class StartupThreadHolder : public Processor::ThreadSafe {
 public:
  StartupThreadHolder() { thread_ = Processor::CreateThread(); }
  Processor::Thread* thread() const { return thread_.get(); }
};

}  // namespace

void StowlineApp::startStartupThread() {
  auto* holder = new StartupThreadHolder;
  auto* record = new Processor::RunAndReleaseRecord{holder, startupThreadMain, nullptr};
  if (holder->thread() != nullptr && holder->thread()->Start(Processor::RunAndRelease, record) == 0)
    return;
  delete record;
  holder->Release();
}

int32_t StowlineApp::startupThreadMain(void*) {
  i_dir* computer = GetComputerDirectory();
  if (computer == nullptr) return 0;
  std::unique_ptr<i_dir> network = computer->open_special(dk_network);
  if (network == nullptr) return 0;
  network->iterate();
  return 0;
}
