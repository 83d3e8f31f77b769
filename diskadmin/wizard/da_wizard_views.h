#pragma once
// The disk-administration browser's views as wizard subitems: the partition list, the disk list,
// the bar graph and the colour legend. The lists get no target: they report through the browser.
// GUI thread.

#include <cstdint>

#include "diskadmin/wizard/da_wizard_subitem.h"

class FXVDaDiskList;
class FXVDaGraphView;
class FXVDaPartitionList;

class FXVWizardDaPartitionList : public FXVWizardDaSubitem {
 public:
  FXVWizardDaPartitionList(FXVDaBrowser* browser, uint32_t widgetOptions);
  // The list in a line-framed packer; the list is the widget.
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  FXVDaPartitionList* list() const;
};

class FXVWizardDaDiskList : public FXVWizardDaSubitem {
 public:
  FXVWizardDaDiskList(FXVDaBrowser* browser, uint32_t widgetOptions);
  // The list in a sunken packer; the list is the widget.
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  FXVDaDiskList* list() const;
};

class FXVWizardDaGraphView : public FXVWizardDaSubitem {
 public:
  FXVWizardDaGraphView(FXVDaBrowser* browser, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  FXVDaGraphView* view() const;
};

// Three legends (primary, logical, free) in one frame, which is the widget.
class FXVWizardDaColorPanel : public FXVWizardDaSubitem {
 public:
  static constexpr int32_t LegendCount = 3;

  FXVWizardDaColorPanel(FXVDaBrowser* browser, uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
};
