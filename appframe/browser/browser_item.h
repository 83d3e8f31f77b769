#pragma once
// The value object that names one item of a browser, and the iterator over an item's children:
// first the browser's own children, then the subtrees other browsers contribute. Items are kept
// by clone and compared through their relation, never by address.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/text/unicode_string.h"

class FXVBrowser;

class FXVBrowserItem : public FXObject {
  FX_CLASS(FXVBrowserItem)

 public:
  // Answers of relation.
  static constexpr int32_t Unrelated = 0;
  static constexpr int32_t Same = 1;
  static constexpr int32_t Contains = 2;

  FXVBrowserItem() = default;

  // Views keep a clone of every item they show and drop them all on each refill: items of every
  // kind come from a block pool shared by all threads rather than from the general heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  virtual FXUnicodeString getName() const;
  virtual FXUnicodeString getPath() const;
  virtual int32_t getKind() const;
  // 1 only for this very object: a kind that keeps it is equal to nothing but itself.
  virtual int32_t relation(const FXVBrowserItem* other) const;
  virtual bool equals(const FXVBrowserItem* other) const;
  // Owned by the caller; keeps the key and the second word.
  virtual FXVBrowserItem* clone() const;
  virtual bool isContainer() const;
  virtual bool acceptsKind(uint16_t code) const;
  virtual bool isExpandable() const;
  virtual void invalidate();
  virtual void releaseCache();
  virtual const FXVBrowserItem* getGroupItem() const;
  // A number that relation-equal items share, so state sets can index their members; items of
  // a kind that keeps 0 are found by a walk over the set.
  virtual uint64_t identityKey() const;

  // Delegation key: 0 for an item of the browser that made it.
  uint32_t key = 0;
  int32_t secondWord = 0;

 protected:
  FXVBrowserItem(const FXVBrowserItem&) = default;
  FXVBrowserItem& operator=(const FXVBrowserItem&) = default;
};

// A subtree handed over to another browser. The browser's map owns the two clones.
struct FXVDelegationEntry {
  FXVBrowserItem* anchor = nullptr;
  FXVBrowserItem* root = nullptr;  // its key field holds the entry's key
  FXVBrowser* browser = nullptr;   // not owned; may be the browser itself
  uint32_t flags = 0;
};
using FXVDelegationMap = std::map<uint32_t, FXVDelegationEntry>;

// Flags of a delegation entry.
enum : uint32_t {
  DelegateInline = 0x1,          // the root's children appear in its place
  DelegateRootWhenEmpty = 0x2,   // with DelegateInline: no children shows the root
};

// Scopes the abstract iterator interface.
class FXVIterator {
 public:
  class iterator {
   public:
    virtual ~iterator() = default;
    virtual void release() = 0;
    virtual void next() = 0;
    virtual bool isValid() const = 0;
  };
};

// Own children of the subclass first, then the delegated entries anchored at the parent.
class FXVBrowserIterator : public FXVIterator::iterator {
 public:
  // Clones the parent; copies the map's entries whose anchor equals the parent, in key order.
  FXVBrowserIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map);
  ~FXVBrowserIterator() override;
  FXVBrowserIterator(const FXVBrowserIterator&) = delete;
  FXVBrowserIterator& operator=(const FXVBrowserIterator&) = delete;

  void release() override;
  void next() override;
  bool isValid() const override;
  virtual bool first() = 0;
  // The iterator keeps ownership; the same object until next.
  virtual const FXVBrowserItem* current() const;
  virtual FXVBrowserItem* current();
  virtual FXVBrowserItem* makeCurrent();
  // The current item for the caller to own (null where there is none): a clone, unless the
  // iterator can hand over the object it made.
  virtual FXVBrowserItem* takeCurrent();
  virtual bool hasOwnChild() const = 0;

 protected:
  FXVBrowserItem* parent = nullptr;
  mutable FXVBrowserItem* currentItem = nullptr;
  std::vector<FXVDelegationEntry> delegated;
  // Null while own children are walked; then the position in `delegated`.
  size_t* cursor = nullptr;
  FXVBrowserIterator* inner = nullptr;

 private:
  // Step 5 of the walk: stops on the next delegated item or inlined subtree.
  void settleOnEntry();
};
