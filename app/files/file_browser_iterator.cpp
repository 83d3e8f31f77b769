#include "app/files/file_browser_iterator.h"

#include <optional>
#include <typeinfo>

#include "app/files/file_browser_item.h"
#include "app/files/quiet_logon.h"
#include "files/file_error.h"
#include "files/posix_dir.h"

FXVFileBrowserIterator::FXVFileBrowserIterator(const FXVBrowserItem* parentItem,
                                               const FXVDelegationMap* map, uint32_t flags)
    : FXVBrowserIterator(parentItem, map), flags_(flags) {}

FXVFileBrowserIterator::~FXVFileBrowserIterator() {
  dirIterator_.reset();
  listedDir_.reset();
}

void FXVFileBrowserIterator::step() {
  std::optional<QuietLogon> quiet;
  if (flags_ & QuietListing) quiet.emplace();
  if (dirIterator_ != nullptr) {
    dirIterator_->next();
    return;
  }
  auto* item = dynamic_cast<const FXVFileBrowserItem*>(parent);
  // A link lists its target's entries.
  const FXVFileBrowserItem* listed = item != nullptr ? item->linkTarget() : nullptr;
  if (listed != nullptr) dirIterator_ = listed->openChildIterator();
}

bool FXVFileBrowserIterator::start() {
  if (!started_) {
    started_ = true;
    step();
  }
  return dirIterator_ != nullptr &&
         (dirIterator_->last_error == fe_none || dirIterator_->last_error == fe_end_of_data);
}

bool FXVFileBrowserIterator::first() {
  start();
  return hasOwnChild();
}

void FXVFileBrowserIterator::next() {
  if (hasOwnChild()) step();
  FXVBrowserIterator::next();
}

bool FXVFileBrowserIterator::hasOwnChild() const {
  return dirIterator_ != nullptr && dirIterator_->last_error == fe_none;
}

FXVBrowserItem* FXVFileBrowserIterator::takeCurrent() {
  if (!hasOwnChild()) return FXVBrowserIterator::takeCurrent();
  FXVBrowserItem* item = current();
  if (listedDir_ == nullptr || typeid(*listedDir_) != typeid(posix_dir))
    return FXVBrowserIterator::takeCurrent();
  currentItem = nullptr;
  return item;
}

FXVBrowserItem* FXVFileBrowserIterator::makeCurrent() {
  if (!hasOwnChild()) return FXVBrowserIterator::makeCurrent();
  if (listedDir_ == nullptr) {
    auto* item = dynamic_cast<const FXVFileBrowserItem*>(parent);
    i_dir* dir = item != nullptr ? item->targetDir() : nullptr;
    if (dir != nullptr) listedDir_ = dir->open_dir(u".");
  }
  auto* child = new FXVFileBrowserItem(listedDir_, dirIterator_.get());
  child->key = parent->key;
  return child;
}
