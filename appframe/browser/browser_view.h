#pragma once
#include <algorithm>
// The window that shows one browser: the children of its location (or of its current item) as
// windowless elements in groups. It follows the browser through its notices, applies the change
// mask at the GUI-update pass, and turns clicks and context requests into browser operations.
// It draws nothing itself: subclasses lay the elements out and give them their look. GUI thread.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/browser/view_item_index.h"
#include "widgets/elements/container_window.h"

class FXMenuPane;
class FXVBrowserView;

// One shown item; owns its clone.
class FXVBrowserViewItem : public FXVTerminal {
  FX_CLASS(FXVBrowserViewItem)

 public:
  FXVBrowserViewItem() = default;
  // Takes ownership of the item.
  FXVBrowserViewItem(FXVContainer* group, FXVBrowserItem* item);
  ~FXVBrowserViewItem() override;
  virtual void invalidate();
  FXVBrowserItem* getItem() const { return item; }

 protected:
  FXVBrowserItem* item = nullptr;
};

class FXVBrowserViewGroup : public FXVContainer {
  FX_CLASS(FXVBrowserViewGroup)

 public:
  FXVBrowserViewGroup() = default;
  // Takes ownership of the descriptor (may be null).
  FXVBrowserViewGroup(FXVContainerWindow* view, int32_t id, FXVBrowserItem* descriptor);
  ~FXVBrowserViewGroup() override;
  virtual void invalidate();

  int32_t getId() const { return id; }
  FXVBrowserItem* getDescriptor() const { return descriptor; }
  FXVTerminal* nextEnabledElement(const FXVTerminal* after) const;
  FXVTerminal* previousEnabledElement(const FXVTerminal* before) const;
  FXVBrowserViewItem* findItemElement(const FXVBrowserItem* item) const;
  // Stable: `before`(a, b) true puts a ahead of b.
  template <typename Before>
  void sortElements(Before before);
  // The same with each element's key taken once, `keyOf`(element), and `before` on the keys:
  // the order `sortElements` gives with the comparison of the keys, without fetching them again
  // on every comparison.
  template <typename KeyOf, typename Before>
  void sortElementsByKey(KeyOf keyOf, Before before);

 protected:
  FXVBrowserView* hostView() const;

  int32_t id = 0;
  FXVBrowserItem* descriptor = nullptr;
};

class FXVBrowserView : public FXVContainerWindow {
  FX_CLASS(FXVBrowserView)

 public:
  // Options the view reads.
  enum : uint32_t {
    ViewReadOnly = 0x100000,
    ViewNavigates = 0x200000,
    ViewFollowsCurrent = 0x400000,
  };
  enum : uint32_t {
    IdToggleCheck = 62,
    IdToggleGroupCheck = 63,
    IdItemChecked = 64,
    IdItemUnchecked = 65,
    IdGroupChecked = 66,
    IdGroupUnchecked = 67,
    IdSelectElement = 68,
    IdGroupClicked = 69,
  };
  static constexpr int32_t WholeGroup = 2147483647;

  // A view item, or the end (null).
  struct Position {
    FXVBrowserViewGroup* group = nullptr;
    FXVBrowserViewItem* element = nullptr;
    bool operator==(const Position& other) const { return element == other.element; }
  };

  FXVBrowserView();
  FXVBrowserView(FXComposite* parent, FXVBrowser* browser, uint32_t options);
  ~FXVBrowserView() override;

  void create() override;
  void destroy() override;
  void resize(int32_t width, int32_t height) override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  bool canFocus() const override;
  // The pending mask reaches update on the GUI-update pass.
  void updateFromTarget(uint32_t mask) override;
  using FXVContainerWindow::update;
  virtual void update(uint32_t mask);

  virtual void clearElements();
  virtual bool fillItemMenu(FXMenuPane* pane, const FXVBrowserItem* item, uint32_t flags);
  virtual bool isItemSelected(const FXVBrowserItem* item);
  bool isElementSelected(const FXVTerminal* element) { return isItemSelected(itemOfElement(element)); }
  virtual bool isItemEnabled(const FXVBrowserItem* item);
  bool isElementEnabled(const FXVTerminal* element) { return isItemEnabled(itemOfElement(element)); }
  virtual bool isItemFocused(const FXVBrowserItem* item);
  bool isElementFocused(const FXVTerminal* element) { return isItemFocused(itemOfElement(element)); }
  virtual bool isItemChecked(const FXVBrowserItem* item);
  bool isElementChecked(const FXVTerminal* element) { return isItemChecked(itemOfElement(element)); }
  virtual void makeElementVisible(FXVTerminal* element);
  virtual void relayout(bool all);
  virtual bool populatesRecursively();
  virtual int32_t groupIdOf(const FXVBrowserItem* item);
  virtual FXVBrowserViewGroup* createGroup(int32_t id, const FXVBrowserItem* firstItem);
  virtual void emptyFolder(const FXVBrowserItem* folder);
  virtual FXVBrowserViewItem* createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item);
  virtual void updateViewItem(FXVBrowserViewItem* element);
  virtual void updateGroup(FXVBrowserViewGroup* group);
  virtual bool acceptsItem(const FXVBrowserItem* item);
  virtual void populate(const FXVBrowserItem* folder, bool recursive);
  virtual void selectItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers);
  virtual bool setShownFolder(const FXVBrowserItem* item);
  virtual FXMenuPane* buildPopupMenu(const FXVBrowserItem* item);
  virtual int32_t compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                                  int32_t column);
  virtual int32_t compareGroups(const FXVBrowserViewGroup* a, const FXVBrowserViewGroup* b);
  virtual bool isSorted();
  virtual void setFocusItem(const FXVBrowserItem* item);
  virtual const FXVBrowserItem* getShownFolder();
  virtual void focusElement(FXVTerminal* element, uint32_t key, uint32_t modifiers);
  virtual FXVBrowserItem* itemOfElement(const FXVTerminal* element) const;
  // Orders one group's items by compareElements with the sort column and order.
  virtual void sortGroup(FXVBrowserViewGroup* group);
  // Whether a comparison of a with b puts a ahead of b in the sort order. Comparators may answer
  // any negative or positive value: only the sign counts, so the "comparison + order == 0" rule
  // moves an element whenever the comparison says it should.
  bool sortsAhead(int32_t comparison) const;

  // Orders groups and their items by the comparators and lays out again.
  void sort();
  Position firstPosition() const;
  Position nextPosition(const Position& position) const;
  Position previousPosition(const Position& position) const;
  Position positionOfItem(const FXVBrowserItem* item) const;
  Position positionOfElement(FXVBrowserViewItem* element) const;
  FXVTerminal* elementOfItem(const FXVBrowserItem* item) const;
  FXVBrowserViewGroup* findGroup(int32_t id) const;
  bool isEmpty() const;
  int32_t countElements() const;
  FXVBrowserItem* focusItem() const { return itemOfElement(focus); }
  FXVBrowserViewGroup* focusGroup() const;
  FXVBrowserItem* itemAt(int32_t x, int32_t y);
  Position nextEnabledPosition();
  Position previousEnabledPosition();
  Position positionInDirection(int32_t direction);
  void replaceShownFolder(const FXVBrowserItem* item);
  void setSortColumn(int32_t column, int32_t order);

  FXVTerminal* getFocusElement() const { return focus; }
  FXVBrowser* getBrowser() const { return browser; }
  FXMenuPane* getPopupMenu() const { return popupMenu; }
  uint32_t getScrollDeferred() const { return scrollDeferred; }
  void clearScrollDeferred() { scrollDeferred &= ~1u; }
  uint32_t getOptions() const { return options; }

  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectElement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGroupClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextMenu(FXObject* sender, uint32_t selector, void* data);
  int32_t onClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleGroupCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCheckChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemEntered(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemRemoved(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemInserted(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemChanged(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Adds an element for an item, taking ownership of it.
  void addItemElement(FXVBrowserItem* item);
  // Deletes a view item or group of the view, keeping the look-ups in step.
  void deleteElement(FXVTerminal* element);
  // Creates the root's elements that are not created yet (a fill creates its own as it adds).
  void createNewElements();
  // The view item or group an element of the tree belongs to.
  FXVTerminal* ownerElement(FXVTerminal* element) const;
  void repaintElement(FXVTerminal* element);
  // The focus element or one beside it when it shows the item; else null.
  FXVBrowserViewItem* elementNearFocus(const FXVBrowserItem* item) const;
  // The first view item in walk order whose item equals the given one; its identity key given.
  FXVBrowserViewItem* firstItemElement(const FXVBrowserItem* item, uint64_t key) const;
  // Whether a comes before b in the walk over the view items, group after group.
  bool walksBefore(const FXVTerminal* a, const FXVTerminal* b) const;
  // Commands 64 to 67 or a repaint, after a state-set notice.
  void stateNotice(const FXVBrowserItem* item, bool entered);
  std::vector<FXVBrowserViewGroup*> groups() const;

  // Fields in the order of the data model.
  FXVBrowserItem* shownFolder = nullptr;
  FXVBrowser* browser = nullptr;
  FXMenuPane* popupMenu = nullptr;
  int32_t sortColumn = 0;
  int32_t sortOrder = 1;
  uint32_t scrollDeferred = 1;
  FXVTerminal* focus = nullptr;

 private:
  // While populate runs, the groups by id: adding an item then finds its group without walking
  // the root. Empty at any other time.
  std::unordered_map<int32_t, FXVBrowserViewGroup*> populatingGroups;
  bool populating = false;
  // Some level of the running fill added an element: the fill asks for one layout at its end.
  bool populatedAny = false;

  // The view items by identity key. It holds every view item of the walk, and nothing else, while
  // `indexedAt` equals the root's count of membership changes: the view's own additions,
  // removals, clears and sorts keep it so; a change of the element tree made by anyone else
  // moves the count, and the next look-up builds the index again.
  static constexpr uint64_t kIndexStale = UINT64_MAX;
  mutable FXVViewItemIndex itemIndex;
  mutable uint64_t indexedAt = 0;
  bool indexIsWhole() const { return indexedAt == root.getMembershipChanges(); }
  void rebuildIndex() const;
  // After a change of the view's own that began with the count at `before`: the index stays
  // whole when it was and the count moved by `changes` alone.
  void keepIndexAfter(bool wasWhole, uint64_t before, uint64_t changes);
};

template <typename Before>
void FXVBrowserViewGroup::sortElements(Before before) {
  std::stable_sort(elements.begin(), elements.end(), before);
  requestLayout();
}

template <typename KeyOf, typename Before>
void FXVBrowserViewGroup::sortElementsByKey(KeyOf keyOf, Before before) {
  using Key = decltype(keyOf(elements.front()));
  std::vector<std::pair<Key, FXVTerminal*>> keyed;
  keyed.reserve(elements.size());
  for (FXVTerminal* element : elements) keyed.emplace_back(keyOf(element), element);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
  for (size_t index = 0; index < keyed.size(); ++index) elements[index] = keyed[index].second;
  requestLayout();
}
