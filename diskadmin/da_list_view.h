#pragma once
// The icon lists over the disk-administration browser: the base of the partition and disk lists.
// It names the list's NAME column, puts partitions into groups under their disks (only with
// option GroupByDisk, each group headed by its disk) and makes the rows. The status line's help
// in CATEGORY mode, the hovered row's description, is the icon list's own. GUI thread only.

#include <cstddef>
#include <cstdint>

#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

class FXVDaBrowser;

// Describes column `id` from a table of (id, key, caption slot, flags); false when the table has
// no such column. Every column takes the list's default width, measured from its cells.
struct FXVDaColumn {
  int32_t id;
  const char16_t* key;
  int32_t captionSlot;
  uint32_t flags;
};
bool fxvdadescribecolumn(FXVColumnInfo& info, const FXVDaColumn* columns, size_t count);

// A row of a disk-administration list: fills its own detail cells from its item's numbered
// properties, after the list has set its name cell.
class FXVDaListViewItem : public FXVIconItem {
  FX_CLASS(FXVDaListViewItem)

 public:
  FXVDaListViewItem() = default;
  // Takes ownership of the browser item.
  FXVDaListViewItem(FXVContainer* group, FXVBrowserItem* item);
  virtual void fillCells();
};

// Registered under its name for the lists' callers; the lists build plain icon-list groups.
class FXVDaDiskGroup : public FXVIconGroup {
  FX_CLASS(FXVDaDiskGroup)

 public:
  FXVDaDiskGroup() = default;
  using FXVIconGroup::FXVIconGroup;
};

class FXVDaListView : public FXVIconList {
  FX_CLASS(FXVDaListView)

 public:
  enum : uint32_t {
    // Partitions are shown in groups under their disks.
    GroupByDisk = 0x02000000,
  };
  // The NAME column's descriptor.
  static constexpr uint32_t NameColumnFlags = 0x920;
  static constexpr int32_t NameCaptionSlot = 1754;

  FXVDaListView() = default;
  FXVDaListView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);

  void addDefaultColumns() override;
  bool describeColumn(FXVColumnInfo& info) override;
  int32_t groupIdOf(const FXVBrowserItem* item) override;
  FXVBrowserViewGroup* createGroup(int32_t id, const FXVBrowserItem* item) override;
  FXVBrowserViewItem* createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item) override;
  void fillItem(FXVIconItem* item) override;
  void fillGroup(FXVIconGroup* group) override;

  // The disk-administration browser the list shows.
  FXVDaBrowser* daBrowser() const;

 protected:
  // A new row for the item; the subclasses make their own kind.
  virtual FXVDaListViewItem* makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item);
  // Adds the table's columns in order.
  void addColumns(const FXVDaColumn* columns, size_t count);
};
