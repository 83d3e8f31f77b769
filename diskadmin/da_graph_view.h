#pragma once
// The disk bar graph: the disks of a disk browser as horizontal bars, one line per disk, with a
// disk block and a block per partition, volume or free region sized by its sectors. Keys move the
// focus between blocks (or scroll in the no-selection mode), Insert and keypad Delete reach the
// browser's processor, and the blocks answer tooltips. GUI thread.

#include <cstdint>

#include "appframe/browser/browser_view.h"
#include "diskadmin/da_graph_base.h"
#include "toolkit/draw/colour_value.h"

struct FXEvent;
class FXFont;
class FXVDaBrowser;

class FXVDaGraphView : public FXVBrowserView, public FXVDaBaseGraphView {
  FX_CLASS(FXVDaGraphView)

 public:
  // Window option: checked blocks show the boxed check mark.
  static constexpr uint32_t BoxedChecks = 0x80000000;
  // Window option of the browser view: keys scroll instead of moving the focus.
  static constexpr uint32_t NoSelection = 0x00100000;
  // Commands the browser's processor gets for Insert and keypad Delete.
  static constexpr uint32_t InsertCommand = 67;
  static constexpr uint32_t DeleteCommand = 66;
  // Horizontal scroll step.
  static constexpr int32_t HorizontalLine = 24;

  FXVDaGraphView();
  FXVDaGraphView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);
  ~FXVDaGraphView() override;

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  FXFont* getFont() const { return font; }
  const FXColorValue& getGraphBackColor() const { return graphBackColor; }

  // Browser-view hooks.
  bool populatesRecursively() override;
  int32_t groupIdOf(const FXVBrowserItem* item) override;
  FXVBrowserViewGroup* createGroup(int32_t id, const FXVBrowserItem* item) override;
  FXVBrowserViewItem* createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item) override;
  // A disk without partitions still gets its line.
  void emptyFolder(const FXVBrowserItem* folder) override;
  bool acceptsItem(const FXVBrowserItem* item) override;
  using FXVBrowserView::update;
  void update(uint32_t mask) override;

  // Line height: twice the font's height plus 28.
  int32_t lineHeight() const;
  // Always true: the graph shows check marks.
  bool showsChecks() const { return true; }
  FXVDaBrowser* daBrowser() const;

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChanged(FXObject* sender, uint32_t selector, void* data);

 private:
  int32_t pressKey(const FXEvent& event);
  int32_t scrollBy(int32_t dx, int32_t dy);
  int32_t sendToProcessor(uint32_t command);
  int32_t preferredContentWidth();

  FXFont* font = nullptr;
  FXColorValue graphBackColor;
};
