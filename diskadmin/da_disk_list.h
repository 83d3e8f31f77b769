#pragma once
// The list of the disks of the disk-administration browser's computer, with five columns filled
// from the disks' numbered properties. Whatever folder it is given, it shows the computer above
// it. GUI thread only.

#include <cstdint>

#include "diskadmin/da_list_view.h"

class FXVDaDiskListItem : public FXVDaListViewItem {
  FX_CLASS(FXVDaDiskListItem)

 public:
  FXVDaDiskListItem() = default;
  using FXVDaListViewItem::FXVDaListViewItem;
  // Capacity, number, model, and the interface with its position.
  void fillCells() override;
};

class FXVDaDiskList : public FXVDaListView {
  FX_CLASS(FXVDaDiskList)

 public:
  // Column ids.
  enum : int32_t {
    ColumnCapacity = 2,
    ColumnModel = 3,
    ColumnNumber = 4,
    ColumnInterface = 5,
  };

  FXVDaDiskList() = default;
  FXVDaDiskList(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);

  void addDefaultColumns() override;
  bool describeColumn(FXVColumnInfo& info) override;
  // The item's computer (the browser's root when it has none) takes its place.
  bool setShownFolder(const FXVBrowserItem* item) override;

 protected:
  FXVDaListViewItem* makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item) override;
};
