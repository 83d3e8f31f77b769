#pragma once
// A row (or column) of tab items of which one is current: the current tab is drawn larger and in
// front. The tab book is a tab bar whose children come in pairs, a tab followed by its page; it
// shows the current tab's page and hides the others (tab i is child 2i, its page child 2i + 1; a
// last child without a partner is neither). Children are owned as by any composite. GUI thread
// only.

#include <cstdint>
#include <vector>

#include "toolkit/layout/packer.h"

// Tab placement: along the top unless these say otherwise.
inline constexpr uint32_t TabsTop = 0;
// At the bottom, or at the right with TabsVertical.
inline constexpr uint32_t TabsFarSide = 0x20000;
// Stacked along the left side (the right with TabsFarSide).
inline constexpr uint32_t TabsVertical = 0x40000;
inline constexpr uint32_t TabsMask = 0x60000;

class FXTabBar : public FXPacker {
  FX_CLASS(FXTabBar)

 public:
  enum : uint32_t {
    // A tab item asks its parent to make it current.
    IdOpenItem = FXWindow::IdLast,
    // IdOpenFirst + n makes tab n current.
    IdOpenFirst,
    IdOpenLast = IdOpenFirst + 100,
    IdLast,
  };

  // Object loading.
  FXTabBar();
  // No spacing; tab 0 is current.
  FXTabBar(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options, int32_t x,
           int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
           int32_t padTop, int32_t padBottom);
  ~FXTabBar() override;

  // The packer part, then the current index as 32 bits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  // A negative or unchanged index does nothing; with `notify` the target hears MsgCommand with
  // the new index; then a layout is requested.
  virtual void setCurrent(int32_t index, bool notify = false);
  int32_t getCurrent() const { return current; }
  // TabsFarSide and TabsVertical.
  void setTabStyle(uint32_t style);
  uint32_t getTabStyle() const { return options & TabsMask; }

  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOpenItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdOpen(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOpen(FXObject* sender, uint32_t selector, void* data);

 protected:
  // One tab as the layouts see it: its number and window.
  struct Tab {
    int32_t index;
    FXWindow* window;
  };
  // The largest tab sizes and the totals along the row and the column.
  struct TabSizes {
    int32_t widest = 0;
    int32_t tallest = 0;
    int32_t rowTotal = 0;
    int32_t columnTotal = 0;
  };

  bool vertical() const { return (options & TabsVertical) != 0; }
  bool farSide() const { return (options & TabsFarSide) != 0; }
  // The shown tabs: every shown child (`step` 1), or the shown first child of each whole pair
  // (`step` 2).
  std::vector<Tab> shownTabs(int32_t step) const;
  // The largest shown index not above current, else the smallest shown one, else -1.
  void repairCurrent(const std::vector<Tab>& tabs);
  // Kept or default sizes; a tab's default height is asked with `heightWidth` (negative: the
  // tab's own width).
  TabSizes measureTabs(const std::vector<Tab>& tabs, int32_t heightWidth);
  // Places the tabs, the current one larger and in front; a tab's own default height in a
  // column is asked with `heightWidth`.
  void placeTabs(const std::vector<Tab>& tabs, const TabSizes& sizes, int32_t heightWidth);
  // From `start` on, forwards or backwards, the first shown child makes its tab (its index /
  // `step`) current with notice and is offered the focus; 0 when none is shown.
  int32_t openFirstShown(FXWindow* start, bool forwards, int32_t step, void* data);
  // Sends the bar itself the focus walk along the tab row when `alongRow`, else answers 0.
  int32_t walkAlongRow(bool alongRow, bool forwards, void* data);

  int32_t current = 0;

 private:
  int32_t tabWidth(FXWindow* tab);
  int32_t tabHeight(FXWindow* tab, int32_t heightWidth);
};
