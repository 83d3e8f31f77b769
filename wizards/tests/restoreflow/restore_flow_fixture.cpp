#include "wizards/tests/restoreflow/restore_flow_fixture.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/browsers/place_items.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "diskadmin/da_browser.h"
#include "files/posix_dir.h"
#include "app/tests/archive/point_archive.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/fwriter/multi_file_archive_appender.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "mounting/computer_entry.h"
#include "operations/backup_place.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/root_window.h"
#include "widgets/browsing/tree_list.h"
#include "widgets/browsing/tree_task.h"
#include "toolkit/windows/top_window.h"
#include "wizards/tests/restore/restore_fixture.h"

namespace restoreflow {
namespace {

// The archive of the restore fixture, written once for the program.
const std::string& archiveFolder() {
  static vtest::TempDir dir;
  static bool written = false;
  if (!written) {
    restoretest::WriteArchiveFile(dir.path(), u"disk.img");
    written = true;
  }
  return dir.path();
}

void post(int code, int16_t x, int16_t y) { grtest::PostHeadlessInput(code, x, y, 0, 0); }

}  // namespace

std::string writePointVolumes(const std::string& folder, const std::u16string& name, int points) {
  posix_dir directory(folder);
  for (int point = 0; point < points; ++point) {
    std::unique_ptr<BackupImageBuilder> builder;
    resizer::ErrorText opened = nullptr;
    if (point == 0) {
      opened = CreateBackupImageBuilder(
          backupmedia::CreateMultiFileArchiveWriter(directory, name.c_str(), nullptr,
                                                    backupmedia::kNoVolumeLimit),
          builder);
    } else {
      int32_t error = 0;
      std::unique_ptr<backupmedia::MultiFileArchiveAppender> appender =
          backupmedia::CreateMultiFileArchiveAppender(directory, name.c_str(), nullptr, nullptr,
                                                      backupmedia::kNoVolumeLimit, error);
      if (appender == nullptr) return "cannot append, error " + std::to_string(error);
      opened = OpenBackupImageAppender(std::move(appender), builder);
    }
    if (opened != nullptr) return opened;
    const std::string failed = pitstest::backUpSmallDisk(*builder);
    if (!failed.empty()) return failed;
  }
  return std::string();
}

JournalEntries activeJournal() {
  JournalEntries entries;
  for (int i = 0; i < da_journal_count(); ++i) {
    const journal_node* node = da_journal_nth(i);
    if (node == nullptr || node == da_engine.undo_mark) break;
    entries.emplace_back(node->code, node->value);
  }
  return entries;
}

// --- the wizard ---

void FlowTest::TearDown() {
  closeWizard();
  if (appUp) DaAppTest::TearDown();
  appUp = false;
}

FXVRestoreImageWizard& FlowTest::openWizard(uint32_t flags) {
  closeWizard();
  FXWindow* owner = da().getRootWindow();
  if ((flags & FXVSubwizardDialog::SubwizardNested) != 0) {
    outer = std::make_unique<FXVWizardDialog>(owner, FXUnicodeString(), nullptr, nullptr, nullptr,
                                              FXUnicodeString(), FXUnicodeString(),
                                              FXVSubwizardDialog::StyleWithoutHelp);
    wizard_ = std::make_unique<FXVRestoreImageWizard>(outer.get(), flags);
    wizard_->create();
    return *wizard_;
  }
  wizard_ = std::make_unique<FXVRestoreImageWizard>(owner, flags);
  wizard_->create();
  wizard_->showPlaced(FXTopWindow::PlaceAsIs);
  wizard_->layout();
  turn();
  return *wizard_;
}

void FlowTest::closeWizard() {
  if (wizard_ != nullptr) {
    wizard_->destroy();
    wizard_.reset();
  }
  outer.reset();
  if (appUp) turn();
}

int32_t FlowTest::page() const { return wizard_->getCurrentPageId(); }

// The tree lists of the shown page fill themselves on a worker of their own, which reads the
// engine through the place browser: the test lets them finish before it goes on.
void FlowTest::settleTrees() {
  std::vector<FXVTreeList::_taskManager*> managers;
  auto walk = [&](auto& self, FXWindow* window) -> void {
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
      if (auto* tree = dynamic_cast<FXVTreeList*>(child))
        if (FXVTreeList::_taskManager* manager = tree->acquireManager()) managers.push_back(manager);
      self(self, child);
    }
  };
  // A nested wizard shows its pages in the outer wizard's window.
  if (outer != nullptr)
    walk(walk, outer.get());
  else if (wizard_ != nullptr)
    walk(walk, wizard_.get());
  for (int round = 0; round < 1000; ++round) {
    bool idle = true;
    for (FXVTreeList::_taskManager* manager : managers) {
      while (!manager->isIdle()) std::this_thread::yield();
    }
    while (GrEventPending()) da().runOneEvent();
    da().runWhileEvents(nullptr);
    for (FXVTreeList::_taskManager* manager : managers) idle = idle && manager->isIdle();
    if (idle && !da().peekEvent()) break;
  }
  for (FXVTreeList::_taskManager* manager : managers) manager->Release();
}

void FlowTest::turn() {
  while (GrEventPending()) da().runOneEvent();
  da().runWhileEvents(nullptr);
  settleTrees();
}

bool FlowTest::nextEnabled() {
  turn();
  wizard_->onPageUpdate(nullptr, page(), nullptr);
  FXVWizardButton* button = wizard_->getNextButton();
  return button != nullptr && button->isEnabled();
}

void FlowTest::next() {
  turn();
  wizard_->handle(wizard_.get(), fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
  turn();
}

void FlowTest::back() {
  turn();
  wizard_->handle(wizard_.get(), fxsel(MsgCommand, FXVWizardDialog::IdBack), nullptr);
  turn();
}

void FlowTest::cancel() {
  turn();
  wizard_->handle(wizard_.get(), fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
  turn();
}

void FlowTest::chooseRadio(int32_t value) {
  FXVWizardItemInfo* descriptor = wizard_->findPage(page());
  ASSERT_NE(descriptor, nullptr);
  FXWindow* button = nullptr;
  for (FXVWizardBaseItem* item = descriptor->items; item != nullptr; item = item->next)
    for (FXVWizardBaseSubitem* sub = item->firstSubitem; sub != nullptr; sub = sub->next)
      if (sub->index == value && sub->widget != nullptr && dynamic_cast<FXVWizardRadio*>(sub))
        button = sub->widget;
  ASSERT_NE(button, nullptr) << "radio " << value << " on page " << page();
  clickAt(*button, int16_t(button->getWidth() / 2), int16_t(button->getHeight() / 2));
}

void FlowTest::clickAt(const FXWindow& window, int16_t x, int16_t y) {
  window.translateToScreen(x, y);
  post(GrEventMotion, x, y);
  post(GrEventLeftPress, x, y);
  post(GrEventLeftRelease, x, y);
  turn();
}

void FlowTest::chooseFile(char16_t drive, const char16_t* name) {
  const char16_t root[] = {drive, u':', u'\\', 0};
  const char16_t* rest = root;
  std::unique_ptr<i_dir> folder = GetComputerDirectory()->open_path(&rest);
  ASSERT_NE(folder, nullptr);
  const FXVFileBrowserItem item(folder.get(), FXUnicodeString::fromUtf16(name), false);
  wizard_->getLocationBrowser()->setCurrentItem(&item, false);
}

bool FlowTest::declares(int32_t id) const {
  for (FXVWizardItemInfo* entry = wizard_->getPageList(); entry != nullptr; entry = entry->next)
    if (entry->id == id) return true;
  return false;
}

ModelShape FlowTest::modelShape() const {
  ModelShape shape;
  da_command(da_cmd::kSelectComputer, localComputer);
  da_command(da_cmd::kSelectDisk, 0);
  for (int n = 0; n < 16; ++n) {
    da_command(da_cmd::kNextDisk, 1);
    const intptr_t handle = da_query(da_qry::kCurrentDisk);
    if (handle == 0) break;
    std::vector<std::pair<uint32_t, uint32_t>> places;
    stddisk* model = da_disk_by_handle(int32_t(handle));
    for (holder* node = model != nullptr ? model->partitions.first : nullptr; node != nullptr;
         node = node->next)
      if (node->is_partition()) places.emplace_back(node->start, node->size);
    shape.push_back(places);
    if (shape.size() >= size_t(da_query(da_qry::kDiskCount))) break;
  }
  return shape;
}

// --- the restore fixture's ground ---

void RestoreFlowTest::SetUp() {
  if (!restoretest::HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mke2fs, mtools, debugfs";
  const std::string& folder = archiveFolder();
  ASSERT_FALSE(HasFatalFailure());
  mounts.emplace();
  restoretest::MakeTargetComputer(computer);
  ASSERT_FALSE(HasFatalFailure());
  localComputer = da_query(da_qry::kCurrentComputer);
  appStartsEngine = false;
  DaAppTest::SetUp();
  appUp = true;
  drive.emplace(u'F', folder);
}

void RestoreFlowTest::TearDown() {
  FlowTest::TearDown();
  drive.reset();
  computer.reset();
  mounts.reset();
}

void RestoreFlowTest::walkToSource() {
  openWizard();
  ASSERT_EQ(page(), FXVRestoreImageWizard::PageWelcome);
  next();
  ASSERT_EQ(page(), FXVRestoreImageWizard::PageArchive);
  chooseFile(u'F', u"disk.img");
  next();
  ASSERT_EQ(page(), FXVRestoreImageWizard::PageMount);
  next();
  ASSERT_EQ(page(), FXVRestoreImageWizard::PageSource);
}

std::unique_ptr<FXVBrowserItem> RestoreFlowTest::archiveDiskItem() {
  const intptr_t archive = wizard().getArchiveComputer();
  da_command(da_cmd::kSelectComputer, archive);
  da_command(da_cmd::kSelectNthDisk, 1);
  return std::unique_ptr<FXVBrowserItem>(
      FXVDaBrowser::makeDaItem(archive, da_query(da_qry::kCurrentDisk), 0));
}

std::unique_ptr<FXVBrowserItem> RestoreFlowTest::localDiskItem(int number) {
  da_command(da_cmd::kSelectComputer, localComputer);
  da_command(da_cmd::kSelectNthDisk, number);
  return std::unique_ptr<FXVBrowserItem>(
      FXVDaBrowser::makeDaItem(localComputer, da_query(da_qry::kCurrentDisk), 0));
}

void RestoreFlowTest::tickSource(const FXVBrowserItem& item) {
  wizard().getSourceBrowser()->setItemState(FXVBrowser::SetChecked, &item, true, true);
  turn();
}

void RestoreFlowTest::selectTarget(const FXVBrowserItem& item) {
  FXVDaRestoreBrowser* browser = wizard().getTargetBrowser();
  browser->clearItemState(FXVBrowser::SetSelected, false);
  browser->setItemState(FXVBrowser::SetSelected, &item, true, true);
  turn();
}

// --- the safehold's ground ---

void SafeholdFlowTest::TearDown() {
  FlowTest::TearDown();
  safehold.reset();
  mounts.reset();
}

void SafeholdFlowTest::startWithArchives(int archives) {
  if (!wizardarchive::HaveSourceTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mke2fs";
  mounts.emplace();
  safehold.emplace();
  safehold->make(0x5eed0211);
  if (HasFatalFailure()) return;
  localComputer = da_query(da_qry::kCurrentComputer);
  appStartsEngine = false;
  DaAppTest::SetUp();
  appUp = true;
  for (int k = 0; k < archives; ++k) safehold->addArchive(nullptr);
}

void SafeholdFlowTest::chooseSafehold() {
  std::unique_ptr<DaProcessor::BackupPlace> place = safehold->place();
  ASSERT_NE(place, nullptr);
  const FXVBackupPlace item(place.release());
  wizard().getLocationBrowser()->setCurrentItem(&item, false);
  ASSERT_TRUE(wizard().isBackupPlace());
}

}  // namespace restoreflow
