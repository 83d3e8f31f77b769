#include "wizards/tests/restorerun/run_fixture.h"

#include <gtest/gtest.h>

#include "app/browsers/place_items.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "graphics/testing/command_recorder.h"
#include "mounting/computer_entry.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "operations/place_browser.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/root_window.h"
#include "wizards/framework/halt_after_commit.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/tests/restore/restore_fixture.h"

namespace restoreruntest {
namespace {

// The archive, written once for the program.
const std::string& archiveFolder() {
  static vtest::TempDir dir;
  static bool written = false;
  if (!written) {
    restoretest::WriteArchiveFile(dir.path(), u"disk.img");
    written = true;
  }
  return dir.path();
}

}  // namespace

std::vector<FlushSeen> RunTest::flushes;
RunTest* RunTest::current = nullptr;

WatchedEngine::WatchedEngine() : ForwardingEngine(DaProcessor::Engine()) {}

int WatchedEngine::Command(int code, intptr_t value) {
  {
    std::lock_guard hold(lock);
    sent.emplace_back(code, value);
  }
  return ForwardingEngine::Command(code, value);
}

intptr_t WatchedEngine::Query(int id) {
  if (auto found = answers.find(id); found != answers.end()) return found->second;
  return ForwardingEngine::Query(id);
}

void WatchedEngine::CommitJournal() {
  if (injected) {
    // Through the hook the engine itself calls: the trampolines reach the top callback.
    const DaProcessor::EngineHooks hooks = GetHooks();
    if (hooks.error != nullptr)
      hooks.error(1, 0, 0, injected->code, reinterpret_cast<intptr_t>(injected->detail.c_str()),
                  injected->flag);
  }
  if (!skipReplay) ForwardingEngine::CommitJournal();
}

std::vector<std::pair<int, intptr_t>> WatchedEngine::commands() {
  std::lock_guard hold(lock);
  return sent;
}

void RunTest::SetUp() {
  if (!restoretest::HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mke2fs, mtools, debugfs";
  const std::string& folder = archiveFolder();
  ASSERT_FALSE(HasFatalFailure());
  mounts.emplace();
  restoretest::MakeTargetComputer(computer);
  ASSERT_FALSE(HasFatalFailure());
  appStartsEngine = false;
  DaAppTest::SetUp();
  appUp = true;
  drive.emplace(u'F', folder);
  wizard.emplace(da().getRootWindow(), 0u);
  wizard->create();
  wizard->armed = true;
  ASSERT_TRUE(wizard->ensureEngine());
  localComputer = da_query(da_qry::kCurrentComputer);
  chooseArchiveFile();
  ASSERT_NE(wizard->openArchive(), 0);
  archiveComputer = wizard->getArchiveComputer();
  da_command(da_cmd::kSelectComputer, archiveComputer);
  da_command(da_cmd::kSelectNthDisk, 1);
  archiveDisk = da_query(da_qry::kCurrentDisk);
  sourceDiskItem.reset(FXVDaBrowser::makeDaItem(archiveComputer, archiveDisk, 0));
  for (auto& item : restore::diskEntries(archiveComputer, archiveDisk))
    if (item != nullptr && item->getKind() >= FXVDaBrowserItem::KindPrimary)
      sourceParts.push_back(std::move(item));
  ASSERT_EQ(sourceParts.size(), 2u);
  grtest::ClearRecordedCommands();
  flushes.clear();
  current = this;
  wizards::setDiskFlush([] {
    flushes.push_back({current->da().isCommitting(), grtest::RecordedCommands().size()});
  });
}

void RunTest::TearDown() {
  wizards::setDiskFlush(nullptr);
  current = nullptr;
  if (engine) DaProcessor::SetEngine(nullptr);
  wizard.reset();
  engine.reset();
  drive.reset();
  if (appUp) DaAppTest::TearDown();
  computer.reset();
  mounts.reset();
}

void RunTest::watchEngine() {
  engine.emplace();
  DaProcessor::SetEngine(&*engine);
}

void RunTest::chooseArchiveFile() {
  const char16_t* rest = u"F:\\";
  std::unique_ptr<i_dir> folder = GetComputerDirectory()->open_path(&rest);
  ASSERT_NE(folder, nullptr);
  const FXVFileBrowserItem item(folder.get(), FXUnicodeString::fromUtf16(u"disk.img"), false);
  wizard->getLocationBrowser()->setCurrentItem(&item, false);
}

void RunTest::chooseSafeholdLocation() {
  DaProcessor::PlaceBrowser places;
  ASSERT_TRUE(places.EnsureScanned());
  ASSERT_FALSE(places.places().empty());
  const FXVBackupPlace item(places.places().front()->Clone());
  wizard->getLocationBrowser()->setCurrentItem(&item, false);
  ASSERT_TRUE(wizard->isBackupPlace());
}

intptr_t RunTest::localDisk(int number) {
  da_command(da_cmd::kSelectComputer, localComputer);
  da_command(da_cmd::kSelectNthDisk, number);
  return da_query(da_qry::kCurrentDisk);
}

std::unique_ptr<FXVBrowserItem> RunTest::diskItem(int number) {
  return std::unique_ptr<FXVBrowserItem>(
      FXVDaBrowser::makeDaItem(localComputer, localDisk(number), 0));
}

std::unique_ptr<FXVBrowserItem> RunTest::entryAt(int number, uint32_t start) {
  for (auto& item : restore::diskEntries(localComputer, localDisk(number))) {
    auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item.get()));
    if (holder == nullptr) continue;
    holder->load();
    if (holder->startSector == start) return std::move(item);
  }
  return nullptr;
}

bool RunTest::journalPartitionRestore() {
  wizard->getSourceBrowser()->pushItem(sourceParts[0]->clone(), true);
  // The wizard's worker steps, on a worker as the pages run them: the engine may ask its
  // callbacks, which take the GUI after the engine's callback stack.
  bool prepared = false;
  onWorker([&] { prepared = wizard->prepareTargets(); });
  if (!prepared) return false;
  std::unique_ptr<FXVBrowserItem> target = entryAt(1, restoretest::kFatStart);
  if (target == nullptr) return false;
  FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
  browser->clearItemState(FXVBrowser::SetSelected, false);
  browser->setItemState(FXVBrowser::SetSelected, target.get(), true, false);
  bool chosen = false;
  onWorker([&] { chosen = wizard->applyTargetChoice(); });
  return chosen;
}

std::vector<datest::AskedBox> RunTest::boxesSince(size_t before) {
  std::vector<datest::AskedBox> boxes = askedBoxes();
  boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(before));
  return boxes;
}

}  // namespace restoreruntest
