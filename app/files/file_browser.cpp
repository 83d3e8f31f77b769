// The browser's life, its items, file types and locations.
#include "app/files/file_browser.h"

#include "app/files/file_browser_iterator.h"
#include "app/files/file_icons.h"
#include "appframe/velmora_app.h"
#include "files/dir_kind.h"
#include "toolkit/core/message_types.h"

namespace {

// The one message of its own: the chore of a changed directory.
constexpr FXMapEntry kFileBrowserMap[] = {
    fxmapentry<&FXVFileBrowser::onDirectoryChanged>(MsgChore, FXVFileBrowser::IdDirectoryChanged),
};

}  // namespace

FX_REGISTER_CLASS(FXVFileBrowser, FXVBrowser, kFileBrowserMap);

FXVFileBrowser::FXVFileBrowser() = default;

FXVFileBrowser::FXVFileBrowser(i_dir* dir, FXVelmoraApp* application, FXObject* object,
                               uint32_t selector)
    : FXVBrowser(application) {
  setTarget(object, selector);
  if (dir != nullptr) {
    if (std::unique_ptr<i_dir> computer = dir->open_special(dk_computer))
      setLocationDir(computer.get(), false);
    if (locationDir == nullptr || locationDir->compare_dir(*dir) == 2) {
      std::unique_ptr<i_dir> self = dir->open_dir(u".");
      if (self != nullptr) setLocationDir(self.get(), false);
    }
    root = new FXVFileBrowserItem(dir);
  }
  FXVFileIcons::acquire(application);
  holdsIcons = true;
  addFileType({FXUnicodeString::fromUtf16(u"*"), FXVFileIcons::icon(4), FXVFileIcons::icon(4)});
  addFileType({FXUnicodeString::fromUtf16(u"*.exe"), FXVFileIcons::icon(5), FXVFileIcons::icon(5)});
  addFileType({FXUnicodeString::fromUtf16(u"*"), nullptr, nullptr, makeDirPreview,
               FileType::Directories | FileType::OtherContainers});
}

FXVFileBrowser::~FXVFileBrowser() {
  if (proxy != nullptr) {
    proxy->detach();
    proxy->release();
    proxy = nullptr;
  }
  if (app != nullptr) app->removeChores(this, IdDirectoryChanged);
  watchedDirs.clear();
  if (holdsIcons) FXVFileIcons::release();
  locationDir.reset();
  listingIterator.reset();
  rememberedItem.reset();
}

FXVFileBrowser* FXVFileBrowser::makeFileBrowser(i_dir* dir, FXVelmoraApp* application,
                                                FXObject* object, uint32_t selector) {
  return new FXVFileBrowser(dir, application, object, selector);
}

int32_t FXVFileBrowser::liveCount() { return FXVFileIcons::count(); }

FXIcon* FXVFileBrowser::sharedIcon(int32_t index) { return FXVFileIcons::icon(index); }

const FileType* FXVFileBrowser::findFileType(const FXVFileBrowserItem& item) const {
  for (const FileType& type : fileTypes)
    if (type.appliesToItem(item)) return &type;
  return nullptr;
}

const FileType* FXVFileBrowser::findFileTypeByPattern(const FXUnicodeString& pattern) const {
  for (const FileType& type : fileTypes)
    if (type.pattern == pattern) return &type;
  return nullptr;
}

void FXVFileBrowser::addFileType(const FileType& type) { fileTypes.push_front(type); }

void FXVFileBrowser::removeFileType(const FXUnicodeString& pattern) {
  fileTypes.remove_if([&](const FileType& type) { return type.pattern == pattern; });
}

FXIcon* FXVFileBrowser::getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  const FXVFileBrowserItem* file = asFileItem(item);
  if (file == nullptr) return FXVBrowser::getItemIcon(item, sizeKind);
  const FileType* type = findFileType(*file);
  if (type != nullptr && type->icon != nullptr) return type->icon;
  return sharedIcon(fileIconIndex(file->kind(), false));
}

FXIcon* FXVFileBrowser::getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  const FXVFileBrowserItem* file = asFileItem(item);
  if (file == nullptr) return FXVBrowser::getItemOpenIcon(item, sizeKind);
  const FileType* type = findFileType(*file);
  if (type != nullptr && type->icon != nullptr) return type->openIcon;
  return sharedIcon(fileIconIndex(file->kind(), true));
}

void FXVFileBrowser::changeLocation(const FXVBrowserItem* item, bool notify) {
  const FXVFileBrowserItem* file = asFileItem(item);
  i_dir* dir = file != nullptr ? file->getDir() : nullptr;
  locationDir = dir != nullptr ? dir->open_dir(u".") : nullptr;
  FXVBrowser::changeLocation(item, notify);
}

void FXVFileBrowser::setLocationDir(i_dir* dir, bool notify) {
  FXVFileBrowserItem item(dir);
  setLocation(&item, notify);
}

FXVFileBrowserItem* FXVFileBrowser::currentFileItem() const {
  return dynamic_cast<FXVFileBrowserItem*>(current);
}

FXVBrowserIterator* FXVFileBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                      const FXVDelegationMap* map, uint32_t flags) {
  auto* children = new FXVFileBrowserIterator(parent, map, flags);
  // A directory that cannot be listed has no iterator: the framework marks it unlistable.
  if (children->start()) return children;
  delete children;
  return nullptr;
}

FXVBrowserItem* FXVFileBrowser::itemForPath(const FXVBrowserItem* parent, const char16_t** path) {
  const FXVFileBrowserItem* file = asFileItem(parent);
  i_dir* dir = file != nullptr ? file->targetDir() : nullptr;
  if (dir == nullptr) return nullptr;
  std::unique_ptr<i_dir> opened = dir->open_path(path);
  return opened != nullptr ? new FXVFileBrowserItem(opened.get()) : nullptr;
}

FXVBrowserItem* FXVFileBrowser::itemFromPath(const FXVBrowserItem* parent,
                                             const FXUnicodeString& path) {
  const char16_t* cursor = path.text();
  return itemForPath(parent, &cursor);
}

FXVBrowserItem* FXVFileBrowser::itemFromName(const FXVBrowserItem* parent,
                                             const FXUnicodeString& name) {
  const FXVFileBrowserItem* file = asFileItem(parent);
  i_dir* dir = file != nullptr ? file->targetDir() : nullptr;
  if (dir == nullptr) return nullptr;
  std::unique_ptr<i_dir> opened = dir->open_dir(name.text());
  return opened != nullptr ? new FXVFileBrowserItem(opened.get()) : nullptr;
}

FXVBrowserItem* FXVFileBrowser::lookupChild(const FXVBrowserItem* parent,
                                            const FXUnicodeString& name) {
  const FXVFileBrowserItem* file = asFileItem(parent);
  if (file == nullptr) return nullptr;
  i_dir* dir = file->targetDir();
  if (dir != nullptr && isListable(parent)) {
    std::unique_ptr<i_dir::iterator> entry = dir->iterate_at(name.text());
    if (entry != nullptr && entry->last_error == 0) return new FXVFileBrowserItem(dir, entry.get());
  }
  return new FXVFileBrowserItem(dir, name, false);
}

std::unique_ptr<i_dir> FXVFileBrowser::computerDirectory() {
  auto* item = asFileItem(root);
  i_dir* dir = item != nullptr ? item->getDir() : nullptr;
  return dir != nullptr ? dir->open_special(dk_computer) : nullptr;
}
