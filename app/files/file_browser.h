#pragma once
// FXVFileBrowser: the browser document over the file layer. It turns drives, directories, files
// and network places into FXVFileBrowserItems, lists an item's children through its own iterator
// (drives, then directories and network places, then files), gives every item one of the 26
// shared icons or a file type's, builds display names and type texts from the catalogue, and
// reports changes of watched directories to its listeners.
//
// GUI thread. Change notification: the file layer's watcher thread calls the proxy, which under
// its mutex only checks that the browser still exists and posts a chore; the chore re-lists and
// re-arms on the GUI thread. The destructor clears the proxy's target under the same mutex and
// the browser's chores go with it, so nothing reaches a destroyed browser.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "app/files/file_browser_item.h"
#include "app/files/file_types.h"
#include "appframe/browser/browser.h"
#include "core/mutex.h"

class FXIcon;
class FXWindow;
class FXVFileBrowser;

namespace Processor {

// Hands a directory change to its target on the GUI thread. Shared by the target and the file
// layer by reference count; the target detaches before it dies.
template <class Target>
class NotificationProxy : public i_dir::notification {
 public:
  explicit NotificationProxy(Target* target) : target_(target) {}

  // Watcher thread: under the mutex only the check and the chore; no call into the GUI.
  void notify(i_dir& changed) override {
    mutex_.Lock();
    if (target_ != nullptr) target_->postDirectoryChange(changed);
    mutex_.Unlock();
  }
  // The target's destructor: no notification reaches it afterwards.
  void detach() {
    mutex_.Lock();
    target_ = nullptr;
    mutex_.Unlock();
  }

 protected:
  ~NotificationProxy() override = default;

 private:
  Mutex mutex_;
  Target* target_;
};

}  // namespace Processor

class FXVFileBrowser : public FXVBrowser {
  FX_CLASS(FXVFileBrowser)

 public:
  using Proxy = Processor::NotificationProxy<FXVFileBrowser>;

  enum : uint32_t {
    IdDirectoryChanged = 10100,  // chore: a watched directory changed
  };
  // The change of a change record: the item's children changed.
  static constexpr int32_t ChangeChildren = 4;
  // Notice 33's data.
  struct ChangeRecord {
    FXVBrowserItem* item = nullptr;
    FXVBrowserItem* second = nullptr;
    int32_t change = 0;
  };
  // Kind mask bits: which kinds a view shows (kinds not listed always pass).
  enum : uint32_t {
    ShowFixed = 0x01,
    ShowNetwork = 0x02,
    ShowRemovable = 0x04,
    ShowRecorders = 0x08,
    ShowCdrom = 0x10,
    ShowPlainDirs = 0x20,
    ShowFiles = 0x40,
    ShowDirectories = 0x80,
  };
  static constexpr int32_t kIconCount = 26;
  static constexpr size_t kHistorySaved = 20;

  // For the class registry: a browser with no directory.
  FXVFileBrowser();
  FXVFileBrowser(i_dir* dir, FXVelmoraApp* application, FXObject* target, uint32_t selector);
  ~FXVFileBrowser() override;

  // The browser's operations.
  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  bool prepareItem(const FXVBrowserItem* item) override { return fillDisplayInfo(item); }
  int32_t compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                       const FXVBrowserItem* b, const FXUnicodeString& textB) override;
  // Orders the items stably as compareItems does (with the texts given, one per item, or empty
  // texts), comparing keys prepared once per item where the items' folders allow it: a listing
  // of a large local folder is ordered without visiting every item on every comparison.
  void orderItems(std::vector<FXVBrowserItem*>& items,
                  const std::vector<FXUnicodeString>* texts = nullptr);
  // Drives first (2), then directories and network places (1), then files, links and kinds not
  // looked up yet (0).
  static int32_t orderGroup(int32_t kind);
  // Whether `a` goes before `b`, two items that both order by key, with their order groups and
  // key prefixes given (callers ordering many work them out once per item).
  static bool keyedBefore(int32_t groupA, uint64_t prefixA, const FXVFileBrowserItem& a,
                          int32_t groupB, uint64_t prefixB, const FXVFileBrowserItem& b);
  // The item as a file item, or null; the exact class is told apart without a cast search, as
  // views ask on every comparison.
  static const FXVFileBrowserItem* asFileItem(const FXVBrowserItem* item);
  void changeLocation(const FXVBrowserItem* item, bool notify) override;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXVBrowserItem* itemFromPath(const FXVBrowserItem* parent, const FXUnicodeString& path) override;
  FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& name) override;

  // itemIcon, itemOpenIcon and itemText of a file item.
  FXIcon* itemIcon(const FXVBrowserItem* item, int32_t sizeKind) { return getItemIcon(item, sizeKind); }
  FXIcon* itemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) {
    return getItemOpenIcon(item, sizeKind);
  }
  FXUnicodeString itemText(const FXVBrowserItem* item) { return getItemText(item); }
  // Computes the display record of a file item; 1.
  virtual bool fillDisplayInfo(const FXVBrowserItem* item);
  // Opens the directories of the path below the parent's and answers the item of the last one
  // opened; *path moves to the part not consumed (the last component). Null when it fails.
  FXVBrowserItem* itemForPath(const FXVBrowserItem* parent, const char16_t** path);
  // An entry of the parent by name.
  FXVBrowserItem* lookupChild(const FXVBrowserItem* parent, const FXUnicodeString& name);

  // New operations (filters, history, the direct listing and the file check are in
  // file_filter.cpp, file_history.cpp and file_checks.cpp).
  virtual FXVFileBrowserItem* nextEntry(bool restart);
  virtual bool acceptEntry(i_dir* dir, i_dir::iterator* it);
  virtual bool acceptCurrent(FXVBrowserIterator* it);
  virtual bool acceptItem(const FXVBrowserItem* item);
  virtual FXUnicodeString typeText(const FXVBrowserItem* item);
  virtual std::unique_ptr<i_dir> computerDirectory();
  virtual int32_t setFilters(const FXUnicodeString& text);
  virtual void setHistorySection(const FXUnicodeString& name);
  virtual void addHistory(const FXUnicodeString& path);
  virtual void addCurrentToHistory();
  virtual void saveHistory();
  virtual void loadHistory();
  virtual void addFileType(const FileType& type);
  virtual void removeFileType(const FXUnicodeString& pattern);
  // 1 accept, 0 refuse. Flags: 0x1 a new file may be chosen, 0x2 ask before overwriting.
  virtual int32_t validateCurrentFile(FXWindow* owner, uint32_t flags);
  virtual bool watch(const FXVBrowserItem* item);
  virtual bool unwatch(const FXVBrowserItem* item);

  void setLocationDir(i_dir* dir, bool notify);
  FXVFileBrowserItem* currentFileItem() const;
  const FileType* findFileType(const FXVFileBrowserItem& item) const;
  const FileType* findFileTypeByPattern(const FXUnicodeString& pattern) const;
  // The shared icon 0 to 25, created first; null while no browser lives.
  FXIcon* sharedIcon(int32_t index);
  static FXVFileBrowser* makeFileBrowser(i_dir* dir, FXVelmoraApp* application, FXObject* target,
                                         uint32_t selector);

  // Filtering, history, path selection and the remembered item.
  FXVFileBrowserItem* setLocationPath(const FXUnicodeString& path, bool notify);
  FXVBrowserItem* selectPath(const FXUnicodeString& path, bool notify);
  FXVBrowserItem* setCurrentFileItem(const FXVFileBrowserItem* item, bool notify);
  FXVBrowserItem* setCurrentEntry(i_dir* dir, i_dir::iterator* it, bool notify);
  FXUnicodeString currentPath() const;
  i_dir* workingDir(bool useCurrent) const;
  void setKindMask(uint32_t mask);
  uint32_t getKindMask() const { return kindMask; }
  bool kindShown(int32_t kind) const;
  const FileFilter* currentFilterRecord() const;
  int32_t setFilterIndex(uint32_t index);
  void clearFilters();
  bool matchesFilter(const FXUnicodeString& name) const;
  void setRememberedItem(const FXVFileBrowserItem* item);
  bool isRemembered(const FXVBrowserItem* item) const;

  i_dir* getLocationDir() const { return locationDir.get(); }
  const std::vector<FileFilter>& getFilters() const { return filters; }
  uint32_t getCurrentFilter() const { return currentFilter; }
  const std::list<FXUnicodeString>& getHistory() const { return history; }
  const FXUnicodeString& getHistorySection() const { return historySection; }
  const std::list<FileType>& getFileTypes() const { return fileTypes; }
  FXVFileBrowserItem* getRememberedItem() const { return rememberedItem.get(); }
  Proxy* notificationProxy() const { return proxy; }
  // Live browsers, which hold the shared icons.
  static int32_t liveCount();

  // The proxy's part, on the watcher thread with the proxy mutex held: queues the change.
  void postDirectoryChange(i_dir& changed);
  // The chore on the GUI thread: the change record, then the watch re-armed.
  int32_t onDirectoryChanged(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The update of a changed directory (GUI thread).
  void directoryChanged(i_dir& changed);
  // The watched directory object equal to dir, or null.
  i_dir* findWatched(i_dir& dir) const;

  // Fields in the order of the data model.
  std::vector<FileFilter> filters;
  uint32_t currentFilter = 0;
  std::unique_ptr<i_dir> locationDir;
  std::list<FXUnicodeString> history;
  FXUnicodeString historySection;
  std::list<FileType> fileTypes;
  std::unique_ptr<i_dir::iterator> listingIterator;
  uint32_t kindMask = 255;
  Proxy* proxy = nullptr;  // one reference
  std::unique_ptr<FXVFileBrowserItem> rememberedItem;
  // The file layer ties a watch to the directory object it was asked on: the browser keeps
  // those objects while they are watched.
  std::vector<std::unique_ptr<i_dir>> watchedDirs;
  // Made through the full constructor: counted among the icons' holders.
  bool holdsIcons = false;
};
