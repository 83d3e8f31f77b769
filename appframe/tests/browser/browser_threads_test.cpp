// Another thread reads a state set while the GUI thread changes it, and queues a delivery
// chore; every notice still arrives on the GUI thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "appframe/tests/browser/browser_fixture.h"
#include "toolkit/core/message_types.h"

namespace VELMORA_TEST_FILE {

using browsertest::BrowserTest;
using browsertest::PathItem;

// Counts the notices that arrive on a thread other than the one that made it.
class ThreadCheck : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (std::this_thread::get_id() != home) ++foreign;
    if (fxseltype(selector) == MsgChanged) ++deliveries;
    return 0;
  }
  std::thread::id home = std::this_thread::get_id();
  std::atomic<int> foreign{0};
  std::atomic<int> deliveries{0};
};

TEST_F(BrowserTest, AReaderThreadSeesWholeSetsAndNoticesStayOnTheGuiThread) {
  PathItem a(u"/a"), b(u"/b");
  ThreadCheck check;
  browser->handle(&check, fxsel(MsgCreated, 0), nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      std::vector<FXVBrowserItem*> members;
      // The set's size is read under its lock; the items themselves are the GUI thread's.
      size_t count = browser->getItemsInState(FXVBrowser::SetSelected, members) ? members.size() : 0;
      EXPECT_LE(count, 2u);
      // A visit reads the members themselves: under the lock none of them can be deleted.
      size_t visited = 0;
      browser->visitItemsInState(FXVBrowser::SetSelected, [&](FXVBrowserItem* member) {
        visited += browsertest::PathOf(member).empty() ? 0 : 1;
        return true;
      });
      EXPECT_LE(visited, 2u);
      browser->isSelected(&a);
      ++reads;
    }
    application().addChore(browser, FXVBrowser::IdDeliver, nullptr,
                           reinterpret_cast<void*>(uintptr_t(0x100)), true);
  });
  for (int round = 0; round < 200 || reads < 50; ++round) {
    browser->setItemState(FXVBrowser::SetSelected, round % 2 ? &a : &b, round % 3 != 0, true);
    if (round % 20 == 0) turn();
  }
  stop = true;
  reader.join();
  turn();
  EXPECT_EQ(check.foreign, 0);
  EXPECT_GT(check.deliveries, 0);
  browser->handle(&check, fxsel(MsgDestroyed, 0), nullptr);
}

}  // namespace VELMORA_TEST_FILE
