// Change notification of watched directories. The watcher thread reaches the browser only
// through the proxy, which posts a chore under its mutex; everything else runs on the GUI thread.
#include "app/files/file_browser.h"

#include "appframe/velmora_app.h"
#include "toolkit/core/message_types.h"

namespace {

// The listeners' notice that carries a change record.
constexpr uint32_t kChangeRecordNotice = 33;

// The changed directory, carried to the GUI thread.
struct ChangedDirectory : FXVelmoraApp::choreParam {
  explicit ChangedDirectory(std::unique_ptr<i_dir> dir) : dir(std::move(dir)) {}
  std::unique_ptr<i_dir> dir;
};

i_dir* targetDirOf(const FXVBrowserItem* item) {
  auto* file = dynamic_cast<const FXVFileBrowserItem*>(item);
  return file != nullptr ? file->targetDir() : nullptr;
}

}  // namespace

bool FXVFileBrowser::watch(const FXVBrowserItem* item) {
  i_dir* dir = targetDirOf(item);
  if (dir == nullptr) return false;
  if (proxy == nullptr) proxy = new Proxy(this);
  i_dir* watched = findWatched(*dir);
  std::unique_ptr<i_dir> kept;
  if (watched == nullptr) {
    kept = dir->open_dir(u".");
    if (kept == nullptr) return false;
    watched = kept.get();
  }
  watched->last_error = 0;
  watched->watch(proxy);
  bool accepted = watched->last_error == 0;
  if (accepted && kept != nullptr) watchedDirs.push_back(std::move(kept));
  return accepted;
}

bool FXVFileBrowser::unwatch(const FXVBrowserItem* item) {
  i_dir* dir = targetDirOf(item);
  if (dir == nullptr) return false;
  i_dir* watched = findWatched(*dir);
  i_dir* asked = watched != nullptr ? watched : dir;
  asked->last_error = 0;
  asked->watch(nullptr);
  bool accepted = asked->last_error == 0;
  std::erase_if(watchedDirs, [&](const std::unique_ptr<i_dir>& kept) { return kept.get() == watched; });
  return accepted;
}

i_dir* FXVFileBrowser::findWatched(i_dir& dir) const {
  for (const std::unique_ptr<i_dir>& kept : watchedDirs)
    if (kept->compare_dir(dir) == 0) return kept.get();
  return nullptr;
}

void FXVFileBrowser::postDirectoryChange(i_dir& changed) {
  std::unique_ptr<i_dir> dir = changed.open_dir(u".");
  if (dir == nullptr || app == nullptr) return;
  app->addChore(this, IdDirectoryChanged, new ChangedDirectory(std::move(dir)), nullptr, false);
}

int32_t FXVFileBrowser::onDirectoryChanged(FXObject*, uint32_t, void* data) {
  auto* change = static_cast<ChangedDirectory*>(data);
  if (change == nullptr || change->dir == nullptr) return 1;
  directoryChanged(*change->dir);
  if (i_dir* watched = findWatched(*change->dir)) watched->rearm_watch();
  return 1;
}

void FXVFileBrowser::directoryChanged(i_dir& changed) {
  FXVFileBrowserItem item(&changed);
  setItemState(SetUnlistable, &item, false, false);
  if (current != nullptr && current->equals(&item)) makeCurrent(&item, true);
  ChangeRecord record{&item, nullptr, ChangeChildren};
  notifyListeners(kChangeRecordNotice, &record);
}
