#include "diskadmin/wizard/da_wizard_views.h"

#include "diskadmin/da_color_control.h"
#include "diskadmin/da_disk_list.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_partition_list.h"
#include "toolkit/layout/packer.h"

namespace {

constexpr uint32_t kPartitionListFrame = 0x3C00;
constexpr uint32_t kDiskListFrame = 0x1C00;
constexpr uint32_t kLegendFrame = 0x10400;
constexpr uint32_t kWizardLegendOptions = 0x400;
constexpr int32_t kViewSpacing = 4;
constexpr int32_t kLegendPadding = 4;
// The lists' view mode in a wizard: details.
constexpr int32_t kListViewMode = 2;

// A list in a packer of its own, showing details; it reports through the browser only.
template <class List>
List* makeList(FXComposite* parent, uint32_t frameOptions, FXVDaBrowser* browser,
               uint32_t options) {
  auto* frame = new FXPacker(parent, frameOptions, 0, 0, 0, 0, 0, 0, 0, 0, kViewSpacing,
                             kViewSpacing);
  auto* list = new List(frame, browser, options);
  list->pushViewMode(kListViewMode);
  return list;
}

}  // namespace

FXVWizardDaPartitionList::FXVWizardDaPartitionList(FXVDaBrowser* browser, uint32_t widgetOptions)
    : FXVWizardDaSubitem(browser, widgetOptions) {}

FXWindow* FXVWizardDaPartitionList::createWidget(FXComposite* parent, FXObject*, uint32_t) {
  widget = makeList<FXVDaPartitionList>(parent, kPartitionListFrame, browser, widgetOptions);
  return widget;
}

FXVDaPartitionList* FXVWizardDaPartitionList::list() const {
  return static_cast<FXVDaPartitionList*>(widget);
}

FXVWizardDaDiskList::FXVWizardDaDiskList(FXVDaBrowser* browser, uint32_t widgetOptions)
    : FXVWizardDaSubitem(browser, widgetOptions) {}

FXWindow* FXVWizardDaDiskList::createWidget(FXComposite* parent, FXObject*, uint32_t) {
  widget = makeList<FXVDaDiskList>(parent, kDiskListFrame, browser, widgetOptions);
  return widget;
}

FXVDaDiskList* FXVWizardDaDiskList::list() const { return static_cast<FXVDaDiskList*>(widget); }

FXVWizardDaGraphView::FXVWizardDaGraphView(FXVDaBrowser* browser, uint32_t widgetOptions)
    : FXVWizardDaSubitem(browser, widgetOptions) {}

FXWindow* FXVWizardDaGraphView::createWidget(FXComposite* parent, FXObject*, uint32_t) {
  widget = new FXVDaGraphView(parent, browser, widgetOptions);
  return widget;
}

FXVDaGraphView* FXVWizardDaGraphView::view() const { return static_cast<FXVDaGraphView*>(widget); }

FXVWizardDaColorPanel::FXVWizardDaColorPanel(FXVDaBrowser* browser, uint32_t widgetOptions)
    : FXVWizardDaSubitem(browser, widgetOptions) {}

FXWindow* FXVWizardDaColorPanel::createWidget(FXComposite* parent, FXObject*, uint32_t) {
  auto* frame = new FXHorizontalFrame(parent, kLegendFrame, 0, 0, 0, 0, kLegendPadding,
                                      kLegendPadding, kLegendPadding, kLegendPadding, kViewSpacing,
                                      kViewSpacing);
  for (int32_t index = 0; index < LegendCount; ++index) {
    new FXVDaColorControl(frame, browser, index, kWizardLegendOptions);
  }
  widget = frame;
  return widget;
}
