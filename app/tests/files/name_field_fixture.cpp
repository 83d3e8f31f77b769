#include "app/tests/files/name_field_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "testing/temp_dir.h"
#include "toolkit/tests/loop_fixture.h"

namespace nametest {

namespace {

constexpr auto kWatchdog = std::chrono::seconds(20);

}  // namespace

void MakeTree(const std::string& root, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const std::string path = root + "/" + entry;
    if (entry.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      vtest::WriteFileBytes(path, entry);
    }
  }
}

std::u16string Text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

FXUnicodeString Text(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

int32_t Recorder::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  messages.push_back({fxseltype(selector), fxselid(selector), reinterpret_cast<intptr_t>(data)});
  return 1;
}

std::vector<intptr_t> Recorder::dataOf(uint32_t type) const {
  std::vector<intptr_t> all;
  for (const Message& message : messages)
    if (message.type == type) all.push_back(message.data);
  return all;
}

void DirControls::close() {
  std::lock_guard hold(lock);
  gateOpen = false;
}

void DirControls::open() {
  {
    std::lock_guard hold(lock);
    gateOpen = true;
  }
  changed.notify_all();
}

bool DirControls::awaitWaiter() {
  std::unique_lock hold(lock);
  return changed.wait_for(hold, kWatchdog, [&] { return waiting > 0; });
}

bool DirControls::awaitFinished(int count) {
  std::unique_lock hold(lock);
  return changed.wait_for(hold, kWatchdog, [&] { return finished >= count; });
}

// Waits while the gate is shut; the watchdog lets a lost opening fail the test, not hang it.
void DirControls::pass() {
  std::unique_lock hold(lock);
  if (gateOpen) return;
  ++waiting;
  changed.notify_all();
  changed.wait_for(hold, kWatchdog, [&] { return gateOpen; });
  --waiting;
  ++finished;
  changed.notify_all();
}

ControlledDir::ControlledDir(std::unique_ptr<i_dir> inner, std::shared_ptr<DirControls> controls)
    : inner_(std::move(inner)), controls_(std::move(controls)) {}

template <class T>
T ControlledDir::relay(T answer) {
  last_error = inner_->last_error;
  inner_->last_error = 0;
  return answer;
}

std::unique_ptr<i_dir> ControlledDir::wrap(std::unique_ptr<i_dir> opened) {
  last_error = inner_->last_error;
  inner_->last_error = 0;
  if (opened == nullptr) return nullptr;
  return std::make_unique<ControlledDir>(std::move(opened), controls_);
}

std::unique_ptr<i_dir> ControlledDir::open_dir(const char16_t* name) {
  return wrap(inner_->open_dir(name));
}
std::unique_ptr<i_dir> ControlledDir::open_dir_at(iterator& at) {
  return wrap(inner_->open_dir_at(at));
}
std::unique_ptr<i_dir> ControlledDir::open_dir_by_id(const file_identifier& id) {
  return wrap(inner_->open_dir_by_id(id));
}
std::unique_ptr<i_dir> ControlledDir::open_path(const char16_t** path) {
  controls_->pass();
  return wrap(inner_->open_path(path));
}
std::unique_ptr<i_dir> ControlledDir::open_self() { return wrap(inner_->open_dir(u".")); }

std::unique_ptr<i_dir::iterator> ControlledDir::iterate() { return relay(inner_->iterate()); }

std::unique_ptr<i_dir::iterator> ControlledDir::iterate_at(const char16_t* name) {
  controls_->pass();
  if (controls_->lookupsFail) return nullptr;
  return relay(inner_->iterate_at(name));
}

std::unique_ptr<i_dir::iterator> ControlledDir::iterate_at_id(const file_identifier& id) {
  if (controls_->lookupsFail) return nullptr;
  return relay(inner_->iterate_at_id(id));
}

std::unique_ptr<i_dir::iterator> ControlledDir::self_iterator() {
  return relay(inner_->self_iterator());
}

int32_t ControlledDir::compare_dir(i_dir& other) {
  auto* controlled = dynamic_cast<ControlledDir*>(&other);
  return controlled != nullptr ? inner_->compare_dir(*controlled->inner_) : 2;
}

int32_t ControlledDir::compare_ids(const file_identifier& a, const file_identifier& b) {
  return inner_->compare_ids(a, b);
}

int32_t ControlledDir::kind() { return controls_->kind != 0 ? controls_->kind : inner_->kind(); }

std::unique_ptr<o_file> ControlledDir::create_file(const char16_t* name, bool share,
                                                   const creation* c) {
  if (controls_->createError != 0) {
    last_error = controls_->createError;
    return nullptr;
  }
  auto* writable = dynamic_cast<o_dir*>(inner_.get());
  return relay(writable->create_file(name, share, c));
}

void ControlledDir::delete_file(const char16_t* name) {
  dynamic_cast<o_dir*>(inner_.get())->delete_file(name);
  relay(0);
}

// Told under the lock: the waiter deletes the browser, condition variable included, as soon as
// it sees the mark.
void TestBrowser::destroySelf() {
  std::lock_guard hold(lock);
  gone = true;
  changed.notify_all();
}

std::unique_ptr<i_dir> TestBrowser::computerDirectory() {
  const auto* rootItem = dynamic_cast<const FXVFileBrowserItem*>(getRootItem());
  return rootItem != nullptr && rootItem->getDir() != nullptr ? rootItem->getDir()->open_dir(u".")
                                                              : nullptr;
}

bool TestBrowser::awaitGone() {
  std::unique_lock hold(lock);
  return changed.wait_for(hold, kWatchdog, [&] { return gone; });
}

void FileBrowserTest::SetUp() {
  previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
  looptest::fakeMicroseconds = 1'000'000;
  AppTest::SetUp();
  createApplication();
  shell = new FXComposite(&*app, nullptr, 0, 0, 0, 600, 300);
  shell->create();
  shell->show();
  folderDir = std::make_unique<posix_dir>(folder.path());
}

void FileBrowserTest::TearDown() {
  delete shell;
  for (TestBrowser* browser : browsers) {
    browser->Release();
    EXPECT_TRUE(browser->awaitGone()) << "a worker kept the browser";
    delete browser;
  }
  folderDir.reset();
  AppTest::TearDown();
  Processor::SetMonotonicSource(previousClock);
}

TestBrowser* FileBrowserTest::makeBrowser(i_dir* dir) {
  auto* browser = new TestBrowser(dir, &*app);
  browsers.push_back(browser);
  return browser;
}

void FileBrowserTest::advanceMs(uint64_t milliseconds) {
  looptest::fakeMicroseconds += milliseconds * 1000;
}

void FileBrowserTest::settle() {
  for (int turn = 0; turn < 4; ++turn) {
    app->runWhileEvents(nullptr);
    app->forceRefresh();
  }
}

bool FileBrowserTest::runUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    app->runWhileEvents(nullptr);
    app->forceRefresh();
    // Between turns the GUI is let go, as the loop's wait does: a worker may call on it.
    FXVelmoraApp::unlockGui(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FXVelmoraApp::lockGui();
  }
  return true;
}

}  // namespace nametest
