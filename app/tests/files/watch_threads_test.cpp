// Change notification from the file layer's watcher thread: a change in a watched folder reaches
// the listeners once as change record 4, and a browser destroyed while notifications arrive
// neither deadlocks nor is touched afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/tests/files/files_fixture.h"
#include "files/dir_watcher.h"

namespace VELMORA_TEST_FILE {

using filestest::ChangeListener;
using filestest::FilesTest;
using namespace std::chrono_literals;

// Gives the folder a modification time the watcher has not seen.
void Touch(const std::string& path, int seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class WatchTest : public FilesTest {
 protected:
  FXVFileBrowser* watchedBrowser(ChangeListener& listener) {
    auto dir = folder();
    FXVFileBrowser* browser = makeBrowser(dir.get());
    browser->handle(&listener, fxsel(MsgCreated, 0), nullptr);
    EXPECT_TRUE(browser->watch(browser->getRootItem()));
    // The first poll only records the time it sees.
    EXPECT_TRUE(PollLocalWatchesNow(5s));
    return browser;
  }
};

TEST_F(WatchTest, ATouchedFolderGivesOneChangeRecordAndIsWatchedAgain) {
  ChangeListener listener;
  FXVFileBrowser* browser = watchedBrowser(listener);
  std::u16string root = pathOf("");
  root.pop_back();
  root += u"/";
  for (int round = 1; round <= 2; ++round) {
    Touch(tree.path(), 1000000 + round);
    ASSERT_TRUE(PollLocalWatchesNow(5s));
    ASSERT_TRUE(PollLocalWatchesNow(5s));  // disarmed until the chore re-arms: still one record
    turn();
    ASSERT_EQ(listener.changes.size(), size_t(round));
    EXPECT_EQ(listener.changes.back().change, FXVFileBrowser::ChangeChildren);
    EXPECT_EQ(listener.changes.back().path, root);
  }
  EXPECT_TRUE(browser->unwatch(browser->getRootItem()));
  Touch(tree.path(), 1000010);
  ASSERT_TRUE(PollLocalWatchesNow(5s));
  turn();
  EXPECT_EQ(listener.changes.size(), 2u);
}

TEST_F(WatchTest, DestroyingTheBrowserWhileNotificationsArriveIsSafe) {
  ChangeListener listener;
  for (int round = 0; round < 20; ++round) {
    FXVFileBrowser* browser = watchedBrowser(listener);
    auto* proxy = browser->notificationProxy();
    proxy->add_ref();
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
      auto dir = folder();
      while (!stop) proxy->notify(*dir);
    });
    std::thread toucher([&, round] {
      for (int step = 0; !stop; ++step) {
        Touch(tree.path(), 2000000 + round * 1000 + step % 1000);
        PollLocalWatchesNow(5s);
      }
    });
    // Some changes handled on the GUI thread while more arrive, then the browser goes.
    for (int chore = 0; chore < 20 + round; ++chore) app->handleChores();
    browsers.clear();
    browser->Release();
    stop = true;
    watcher.join();
    toucher.join();
    // Late notifications find no browser.
    auto dir = folder();
    proxy->notify(*dir);
    proxy->release();
    turn();
  }
  SUCCEED();
}

}  // namespace VELMORA_TEST_FILE
