#include "appframe/browser/browser_item.h"

#include "appframe/browser/browser.h"
#include "core/block_pool.h"

FX_REGISTER_ABSTRACT_CLASS(FXVBrowserItem, FXObject, nullptr);

namespace {

// Items are made and dropped on any thread: one pool for all of them.
constinit FXBlockPool itemPool{true};

}  // namespace

void* FXVBrowserItem::operator new(std::size_t size) { return itemPool.take(size); }
void FXVBrowserItem::operator delete(void* block, std::size_t size) noexcept {
  itemPool.give(block, size);
}

FXUnicodeString FXVBrowserItem::getName() const { return {}; }
FXUnicodeString FXVBrowserItem::getPath() const { return {}; }
int32_t FXVBrowserItem::getKind() const { return 0; }

int32_t FXVBrowserItem::relation(const FXVBrowserItem* other) const {
  return other == this ? Same : Unrelated;
}

bool FXVBrowserItem::equals(const FXVBrowserItem* other) const { return relation(other) == Same; }
FXVBrowserItem* FXVBrowserItem::clone() const { return new FXVBrowserItem(*this); }
bool FXVBrowserItem::isContainer() const { return false; }
bool FXVBrowserItem::acceptsKind(uint16_t) const { return false; }
bool FXVBrowserItem::isExpandable() const { return true; }
void FXVBrowserItem::invalidate() {}
void FXVBrowserItem::releaseCache() {}
const FXVBrowserItem* FXVBrowserItem::getGroupItem() const { return nullptr; }
uint64_t FXVBrowserItem::identityKey() const { return 0; }

FXVBrowserIterator::FXVBrowserIterator(const FXVBrowserItem* parentItem,
                                       const FXVDelegationMap* map)
    : parent(parentItem ? parentItem->clone() : nullptr) {
  if (map == nullptr || parent == nullptr) return;
  for (const auto& [key, entry] : *map)
    if (entry.anchor->equals(parent)) delegated.push_back(entry);
}

FXVBrowserIterator::~FXVBrowserIterator() {
  delete cursor;
  delete currentItem;
  delete parent;
  delete inner;
}

void FXVBrowserIterator::release() {}

bool FXVBrowserIterator::isValid() const {
  if (cursor == nullptr) return hasOwnChild();
  return *cursor < delegated.size() || (inner != nullptr && inner->isValid());
}

void FXVBrowserIterator::next() {
  delete currentItem;
  currentItem = nullptr;
  if (inner != nullptr) {
    inner->next();
    if (inner->isValid()) return;
    delete inner;
    inner = nullptr;
  }
  if (cursor == nullptr) {
    if (hasOwnChild()) return;
    cursor = new size_t(0);
  } else {
    if (*cursor >= delegated.size()) return;
    ++*cursor;
  }
  settleOnEntry();
}

void FXVBrowserIterator::settleOnEntry() {
  for (; *cursor < delegated.size(); ++*cursor) {
    const FXVDelegationEntry& entry = delegated[*cursor];
    if ((entry.flags & DelegateInline) == 0) return;
    auto* children = dynamic_cast<FXVBrowserIterator*>(
        entry.browser->createIterator(entry.root, 1));
    if (children != nullptr && children->first() && children->isValid()) {
      inner = children;
      return;
    }
    delete children;
    if (entry.flags & DelegateRootWhenEmpty) return;
  }
}

const FXVBrowserItem* FXVBrowserIterator::current() const {
  return const_cast<FXVBrowserIterator*>(this)->current();
}

FXVBrowserItem* FXVBrowserIterator::current() {
  if (inner != nullptr && inner->isValid()) return inner->current();
  if (currentItem == nullptr) currentItem = makeCurrent();
  return currentItem;
}

FXVBrowserItem* FXVBrowserIterator::takeCurrent() {
  const FXVBrowserItem* item = current();
  return item != nullptr ? item->clone() : nullptr;
}

FXVBrowserItem* FXVBrowserIterator::makeCurrent() {
  if (cursor == nullptr || *cursor >= delegated.size()) return nullptr;
  return delegated[*cursor].root->clone();
}
