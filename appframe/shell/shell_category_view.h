#pragma once
// The shell window's category view: an icon list over the window's shell browser whose groups
// and items the window adds and removes by name, never enumerated from the browser. A change of
// items or states refreshes the shown items in place. The view is the initial focus window of
// its shell. GUI thread.

#include <cstdint>
#include <string>

#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

class FXVShellWindow;
class FXVVerbRecord;

class FXVShellCategoryGroup : public FXVIconGroup {
  FX_CLASS(FXVShellCategoryGroup)

 public:
  FXVShellCategoryGroup() = default;
  FXVShellCategoryGroup(FXVContainerWindow* view, int32_t id) : FXVIconGroup(view, id, nullptr) {}

  const std::string& getName() const { return name; }
  void setName(const std::string& text) { name = text; }

 private:
  std::string name;
};

class FXVShellCategoryView : public FXVIconList {
  FX_CLASS(FXVShellCategoryView)

 public:
  FXVShellCategoryView() = default;
  FXVShellCategoryView(FXComposite* parent, FXVShellWindow* window, uint32_t options);

  using FXVIconList::update;
  // Items and enabled states refresh the shown items; nothing is rebuilt from the browser.
  void update(uint32_t mask) override;
  FXVBrowserViewGroup* createGroup(int32_t id, const FXVBrowserItem* item) override;
  // An item's menu is its verb's pane (or the window's default one), owned by the window.
  FXMenuPane* buildPopupMenu(const FXVBrowserItem* item) override;

  FXVShellCategoryGroup* findGroup(const std::string& name) const;
  FXVShellCategoryGroup* addGroup(const std::string& name);
  FXVIconItem* addItem(FXVShellCategoryGroup* group, const FXVVerbRecord& record);
  FXVIconItem* findItemInGroup(const FXVShellCategoryGroup* group, const std::string& verb,
                               int32_t id) const;
  FXVIconItem* findItem(const std::string& verb, int32_t id) const;
  void removeItem(FXVShellCategoryGroup* group, const FXVVerbRecord& record);
  void clearGroup(FXVShellCategoryGroup* group);
  void removeEmptyGroups();
  std::vector<FXVShellCategoryGroup*> categoryGroups() const;

  FXVShellWindow* getShellWindow() const { return window; }

 private:
  FXVShellWindow* window = nullptr;
};
