#pragma once
// The list of partitions, volumes and free regions of the disk-administration browser, with up to
// 18 detail columns filled from the holders' numbered properties and sorted by the holders'
// values. It lists the partitions under every disk of the shown folder. GUI thread only.

#include <cstdint>
#include <optional>

#include "diskadmin/da_list_view.h"

class FXVDaHolder;

class FXVDaPartitionListItem : public FXVDaListViewItem {
  FX_CLASS(FXVDaPartitionListItem)

 public:
  FXVDaPartitionListItem() = default;
  using FXVDaListViewItem::FXVDaListViewItem;
  // Loads the holder, then sets every column whose property gives a text.
  void fillCells() override;
};

class FXVDaPartitionList : public FXVDaListView {
  FX_CLASS(FXVDaPartitionList)

 public:
  // Column ids.
  enum : int32_t {
    ColumnPath = 1,
    ColumnFlags = 2,
    ColumnLetter = 3,
    ColumnLabel = 4,
    ColumnCapacity = 5,
    ColumnFree = 6,
    ColumnFreePercent = 7,
    ColumnUsed = 8,
    ColumnUsedPercent = 9,
    ColumnType = 10,
    ColumnTypeNumber = 11,
    ColumnNumber = 12,
    ColumnBegin = 13,
    ColumnEnd = 14,
    ColumnLetter95 = 15,
    ColumnLetter9X = 16,
    ColumnNumberXP = 17,
    ColumnNumberLinux = 18,
  };
  enum : uint32_t {
    // Rows carry check marks.
    ListChecks = 0x80000000,
  };

  FXVDaPartitionList() = default;
  FXVDaPartitionList(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);

  void addDefaultColumns() override;
  bool describeColumn(FXVColumnInfo& info) override;
  bool acceptsItem(const FXVBrowserItem* item) override;
  bool populatesRecursively() override;
  bool showsCheckMarks() override;
  int32_t compareItems(const FXVIconItem* a, const FXVIconItem* b, int32_t column) override;

  // Whether the computer names partitions by their devices (query 108 answers 3).
  virtual bool usesDeviceNames();

 protected:
  FXVDaListViewItem* makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item) override;

 private:
  // The order of two holders by a column the list sorts itself; nullopt for the others.
  std::optional<int32_t> compareHolders(const FXVDaHolder& a, const FXVDaHolder& b, int32_t column);
};
