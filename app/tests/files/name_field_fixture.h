#pragma once
// The file-browser tests' fixture: the application on the headless screen and a fake clock, a
// shown window to hold widgets, a folder tree made by the test on the local file system, and
// file browsers over it. Directory doubles stand for what a real folder cannot do on demand: a
// slow share that waits at a gate, and a folder whose look-ups and creates fail as told.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "appframe/tests/app_fixture.h"
#include "core/monotonic_clock.h"
#include "files/posix_dir.h"
#include "testing/null_dir.h"
#include "toolkit/windows/composite.h"

namespace nametest {

// Makes the entries below root: "a/" a folder, "a/b.txt" a file holding its own name.
void MakeTree(const std::string& root, const std::vector<std::string>& entries);
std::u16string Text16(const FXUnicodeString& text);
FXUnicodeString Text(const char16_t* text);

// Every message it is sent: type, id and data.
class Recorder : public FXObject {
 public:
  struct Message {
    uint32_t type;
    uint32_t id;
    intptr_t data;
  };
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  std::vector<intptr_t> dataOf(uint32_t type) const;
  std::vector<Message> messages;
};

// Opens what a slow or odd directory needs to hand out; shared by every copy of one double.
struct DirControls {
  std::mutex lock;
  std::condition_variable changed;
  bool gateOpen = true;
  int waiting = 0;   // calls held at the gate now
  int finished = 0;  // gated calls that returned
  bool lookupsFail = false;
  int32_t createError = 0;  // 0: create through the real folder
  int32_t kind = 0;         // 0: the real folder's kind

  void close();
  void open();
  // Until a call waits at the gate; false after the watchdog.
  bool awaitWaiter();
  bool awaitFinished(int count);
  void pass();
};

// A local folder seen through controls: path opens and look-ups may wait at a gate, look-ups
// may find nothing, creates may fail with a given error, and the kind may be another.
class ControlledDir : public vtest::NullDir<rio_dir> {
 public:
  ControlledDir(std::unique_ptr<i_dir> inner, std::shared_ptr<DirControls> controls);

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(iterator& at) override;
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) override;
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  std::unique_ptr<i_dir> open_self() override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<iterator> self_iterator() override;
  const char16_t* get_path() override { return inner_->get_path(); }
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;
  int32_t kind() override;
  bool is_separator(char16_t c) override { return inner_->is_separator(c); }
  char16_t separator() override { return inner_->separator(); }
  bool case_sensitive() override { return inner_->case_sensitive(); }
  std::unique_ptr<o_file> create_file(const char16_t* name, bool share,
                                      const creation* c) override;
  void delete_file(const char16_t* name) override;

 private:
  std::unique_ptr<i_dir> wrap(std::unique_ptr<i_dir> opened);
  // The answer of the inner folder's call, its error copied here.
  template <class T>
  T relay(T answer);

  std::unique_ptr<i_dir> inner_;
  std::shared_ptr<DirControls> controls_;
};

// A file browser whose last reference only marks it gone (on whatever thread that is), so the
// fixture deletes it on the GUI thread once workers have let it go. Its computer directory is
// the test's folder: the local folders have none.
class TestBrowser : public FXVFileBrowser {
 public:
  TestBrowser(i_dir* dir, FXVelmoraApp* application) : FXVFileBrowser(dir, application, nullptr, 0) {}
  void destroySelf() override;
  std::unique_ptr<i_dir> computerDirectory() override;
  bool awaitGone();

  std::mutex lock;
  std::condition_variable changed;
  bool gone = false;
};

class FileBrowserTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A browser over the directory; the fixture releases it.
  TestBrowser* makeBrowser(i_dir* dir);
  void advanceMs(uint64_t milliseconds);
  // Runs the loop and the update pass until done() holds; false when the watchdog ran out.
  bool runUntil(const std::function<bool()>& done);
  // A few loop turns with the update pass.
  void settle();

  vtest::TempDir folder;
  std::unique_ptr<posix_dir> folderDir;
  FXComposite* shell = nullptr;
  std::vector<TestBrowser*> browsers;
  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace nametest
