#pragma once
// The item model under every browsing screen: a root, the current and location items, five
// item-state sets, subtrees delegated to other browsers, and one change mask delivered once per
// loop turn through an application chore as notice 38 to every listener. A subclass supplies the
// children (createOwnIterator) and the per-item answers. GUI thread, except that another thread
// may read a state set: each set guards its list with its own recursive mutex, released before
// any notice goes out.

#include <atomic>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "appframe/browser/browser_item.h"
#include "appframe/browser/document.h"
#include "core/mutex.h"
#include "core/ref_object.h"

class FXVelmoraApp;
class FXIcon;
class FXMenuPane;
class FXWindow;
class FXVBrowser;

// One state set: owned clones in insertion order under the set's own mutex.
class FXVBrowserItemSet {
 public:
  FXVBrowserItemSet(FXVBrowser* browser, int32_t index) : browser(browser), index(index) {}
  ~FXVBrowserItemSet();
  FXVBrowserItemSet(const FXVBrowserItemSet&) = delete;
  FXVBrowserItemSet& operator=(const FXVBrowserItemSet&) = delete;

  bool contains(const FXVBrowserItem* item) const;
  // Each returns whether the set changed.
  bool add(const FXVBrowserItem* item, bool notify);
  bool remove(const FXVBrowserItem* item, bool notify);
  void clear(bool notify);
  void retainOnly(const FXVBrowserItem* item, bool notify);
  bool isEmpty() const;
  FXVBrowserItem* first() const;
  // Copies of the member pointers; the set keeps ownership.
  std::vector<FXVBrowserItem*> members() const;
  // Calls visitor(member) for each member in order, under the set's mutex and without a copy,
  // until it answers false; answers whether the set had members. The visitor must not change
  // this set, and must not wait on a thread that may be reading it.
  template <typename Visit>
  bool visit(Visit&& visitor) const {
    Lock lock(mutex);
    // The members live apart on the heap: asking for one a few places ahead hides the wait for
    // each when the visitor reads them.
    constexpr size_t ahead = 8;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
      if (i + ahead < count) __builtin_prefetch(items[i + ahead]);
      if (!visitor(items[i])) break;
    }
    return count != 0;
  }

  // Holds a set's mutex for one scope.
  class Lock {
   public:
    explicit Lock(Mutex& mutex) : mutex(mutex) { mutex.Lock(); }
    ~Lock() { mutex.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    Mutex& mutex;
  };

 private:
  // The last-change record, the target message and the notice, after the mutex is released.
  void announce(FXVBrowserItem* item, int32_t kind);
  // With the mutex held: the member equal to the item, or null.
  FXVBrowserItem* findLocked(const FXVBrowserItem* item) const;
  void unindexLocked(FXVBrowserItem* member);

  FXVBrowser* browser;
  int32_t index;
  std::vector<FXVBrowserItem*> items;
  // Beside the list: members by identity key, so that look-ups in large sets stay short.
  std::unordered_multimap<uint64_t, FXVBrowserItem*> byKey;
  mutable Mutex mutex;
  // The number of members, written under the mutex: most sets are empty, and a view asks each
  // of them for every item it shows, so an empty set answers without its lock or index.
  std::atomic<size_t> memberCount{0};
};

class FXVBrowser : public FXVDocument, public FXVIterator, public Processor::RefObject {
  FX_CLASS(FXVBrowser)

 public:
  using iterator = FXVIterator::iterator;

  // State sets.
  enum : int32_t {
    SetSelected = 0,
    SetChecked = 1,
    SetDisabled = 2,
    SetHidden = 3,
    SetUnlistable = 4,
    SetCount = 5,
  };
  // Mode bits.
  enum : uint32_t {
    ModeSingle = 0x1,
    ModeSelect = 0x2,
    ModeToggle = 0x4,
    ModeExtended = 0x8,
    ModeClickChecks = 0x10,
  };
  // Change bits.
  enum : uint32_t {
    ChangeItems = 0x1,
    ChangeEnabled = 0x10,
    ChangeCurrent = 0x20,
    ChangeState = 0x40,
    ChangeChecks = 0x80,
    ChangeGlobal = 0x100,
    ChangeCurrentData = 0x400,
    ChangeRefresh = 0x800,
    ChangeReload = 0x1000,
    ChangeNoReload = 0x80000000,
  };
  // Kinds of the last-change record.
  enum : int32_t {
    EnteredSet = 1,
    LeftSet = 2,
    CurrentChanged = 3,
    LocationChanged = 4,
  };
  enum : uint32_t {
    IdSelectItem = 10062,
    IdDeselectItem = 10063,
    IdQueryLongText = 10064,
    IdQueryTipText = 10065,
    IdDeliver = 10066,
  };

  struct LastChange {
    FXVBrowserItem* item = nullptr;
    int32_t set = 5;
    int32_t kind = 0;
  };

  // For the class registry only.
  FXVBrowser();
  explicit FXVBrowser(FXVelmoraApp* application);
  ~FXVBrowser() override;

  virtual FXVBrowserIterator* createIterator(const FXVBrowserItem* parent, uint32_t flags);
  virtual bool isSelected(const FXVBrowserItem* item);
  virtual bool isEnabled(const FXVBrowserItem* item);
  virtual bool isChecked(const FXVBrowserItem* item);
  virtual bool isListable(const FXVBrowserItem* item);
  virtual bool isVisible(const FXVBrowserItem* item);
  virtual void changed(uint32_t mask);
  virtual void refresh();
  virtual bool selectItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers,
                          bool notify);
  virtual bool checkItem(const FXVBrowserItem* item, uint32_t ignored, bool notify);
  virtual bool activateItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers,
                            bool notify);
  virtual FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind);
  virtual FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind);
  virtual int32_t getItemOverlayCount(const FXVBrowserItem* item);
  virtual FXIcon* getItemOverlayIcon(const FXVBrowserItem* item, int32_t index, int32_t sizeKind);
  virtual FXUnicodeString getItemText(const FXVBrowserItem* item);
  virtual FXUnicodeString getItemLongText(const FXVBrowserItem* item);
  virtual FXUnicodeString getItemDescription(const FXVBrowserItem* item);
  virtual FXUnicodeString getItemTipText(const FXVBrowserItem* item);
  virtual bool buildItemMenu(FXMenuPane* pane, void* data);
  virtual bool showItemMenu(const FXVBrowserItem* item, FXWindow* view, int32_t x, int32_t y);
  virtual bool prepareItem(const FXVBrowserItem* item);
  virtual int32_t compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                               const FXVBrowserItem* b, const FXUnicodeString& textB);
  virtual FXVBrowserItem* changeCurrentItem(const FXVBrowserItem* item, bool notify,
                                            uint32_t mask);
  virtual void changeLocation(const FXVBrowserItem* item, bool notify);
  virtual uint32_t changeItemState(int32_t set, const FXVBrowserItem* item, bool on, bool notify);
  virtual const FXVBrowserItem* getRoot(const FXVBrowserItem* item);
  virtual FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent,
                                                const FXVDelegationMap* map, uint32_t flags);
  virtual FXVBrowserItem* itemFromPath(const FXVBrowserItem* parent, const FXUnicodeString& path);
  virtual FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& name);
  virtual FXVBrowserItem* resolveItem(const FXVBrowserItem* item, void* reference);
  virtual void itemRemoved(const FXVBrowserItem* item);
  virtual void deliverChanges(uint32_t mask);
  virtual void destroySelf();

  void Destroy() override { destroySelf(); }

  void setTarget(FXObject* object, uint32_t messageId);
  // The target slot, for a view that takes it over for a while and gives it back.
  FXObject* getTarget() const { return target; }
  uint32_t getMessageId() const { return messageId; }
  void setMode(uint32_t newMode);
  uint32_t getMode() const { return mode; }
  void setProcessor(FXObject* object);
  FXObject* getProcessor() const { return processor; }
  void setActivationSet(int32_t set) { activationSet = set; }
  int32_t getActivationSet() const { return activationSet; }
  FXVBrowserItem* setCurrentItem(const FXVBrowserItem* item, bool notify);
  FXVBrowserItem* makeCurrent(const FXVBrowserItem* item, bool notify);
  FXVBrowserItem* getCurrentItem() const { return current; }
  void setLocation(const FXVBrowserItem* item, bool notify);
  FXVBrowserItem* getLocation() const { return location; }
  // The root item as set by the subclass (getRoot may answer per item).
  FXVBrowserItem* getRootItem() const { return root; }
  void setItemState(int32_t set, const FXVBrowserItem* item, bool on, bool notify);
  void setChildrenState(int32_t set, const FXVBrowserItem* parent, bool on, bool notify,
                        bool recursive);
  void setItemEnabled(const FXVBrowserItem* item, bool enabled, bool notify);
  FXVBrowserItem* getItemInState(int32_t set) const;
  bool isItemStateEmpty(int32_t set) const;
  bool getItemsInState(int32_t set, std::vector<FXVBrowserItem*>& list) const;
  // getItemsInState without the copies, for a caller that walks a large set often: see
  // FXVBrowserItemSet::visit for what the visitor may do.
  template <typename Visit>
  bool visitItemsInState(int32_t set, Visit&& visitor) const {
    return sets[set]->visit(std::forward<Visit>(visitor));
  }
  void setItemsInState(int32_t set, const std::vector<FXVBrowserItem*>& list, bool notify);
  void clearItemState(int32_t set, bool notify);
  void removeItem(const FXVBrowserItem* item, bool notify);
  FXVBrowserItem* getActiveItem() const;
  uint32_t attachBrowser(const FXVBrowserItem* anchor, const FXVBrowserItem* delegatedRoot,
                         FXVBrowser* subBrowser, uint32_t flags);
  const FXVDelegationEntry* findDelegate(const FXVBrowserItem* item) const;
  bool isDelegated(const FXVBrowserItem* item) const;
  FXVBrowserItem* lookupItem(const FXVBrowserItem* item, void* reference);
  FXVBrowserItem* findItemByPath(const FXVBrowserItem* parent, const FXUnicodeString& path);
  FXVBrowserItem* findItemByName(const FXVBrowserItem* parent, const FXUnicodeString& name);
  using WalkCallback = bool (*)(void* object, const FXVBrowserItem* child, void* context);
  bool walkItems(void* object, WalkCallback callback, void* context,
                 const FXVBrowserItem* parent, bool recursive);
  void reload();
  FXIcon* loadItemIcon(const char* baseName, int32_t sizeKind);
  static void broadcastChange(uint32_t mask);
  static const std::set<FXVBrowser*>& registry();

  const LastChange& getLastChange() const { return lastChange; }
  uint32_t getPendingMask() const { return pendingMask; }
  FXVelmoraApp* getApp() const { return app; }
  const FXVDelegationMap& getDelegationMap() const { return delegationMap; }

  int32_t onSelected(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeselected(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeselectItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryLongText(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTipText(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeliver(FXObject* sender, uint32_t selector, void* data);
  int32_t onSubBrowserChanged(FXObject* sender, uint32_t selector, void* data);

 protected:
  friend class FXVBrowserItemSet;

  // The browser that answers for an item in the forwarded operations: the owning entry's
  // sub-browser when that is another browser, else null.
  FXVBrowser* forwardee(const FXVBrowserItem* item) const;
  // The target message (38, message id) with an item.
  void tellTarget(FXVBrowserItem* item);
  FXVBrowserItem* searchItem(const FXVBrowserItem* parent, const FXUnicodeString& text,
                             bool byPath, bool fromRoot);
  FXVBrowserItem* lookOwn(FXVBrowser* browser, const FXVBrowserItem* start,
                          const FXUnicodeString& text, bool byPath);

  // Fields in the order of the data model.
  FXVelmoraApp* app = nullptr;
  FXVBrowserItem* root = nullptr;
  FXVBrowserItem* current = nullptr;
  FXVBrowserItem* location = nullptr;
  FXObject* target = nullptr;
  uint32_t messageId = 0;
  FXObject* processor = nullptr;
  uint32_t pendingMask = 0;
  uint32_t mode = ModeSelect;
  FXVBrowserItemSet* sets[SetCount] = {};
  FXVDelegationMap delegationMap;
  int32_t activationSet = SetSelected;
  LastChange lastChange;
};
