#include "diskadmin/da_partition_list.h"

#include <iterator>

#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"

namespace {

using PartitionList = FXVDaPartitionList;

constexpr uint32_t kHidden = ColumnHidden;
constexpr intptr_t kComputerNamesDevices = 3;

const FXVDaColumn kPartitionColumns[] = {
    {ColumnName, u"NAME", FXVDaListView::NameCaptionSlot, FXVDaListView::NameColumnFlags},
    {PartitionList::ColumnPath, u"PATH", 1755, 0x120},
    {PartitionList::ColumnFlags, u"FLAGS", 1744, 0x121},
    {PartitionList::ColumnLetter, u"LETTER", 1748, 0x520},
    {PartitionList::ColumnLabel, u"LABEL", 1747, 0x520},
    {PartitionList::ColumnCapacity, u"CAPACITY", 1756, 0x122},
    {PartitionList::ColumnFree, u"FREE", 1745, 0x122},
    {PartitionList::ColumnFreePercent, u"FREEPERCENT", 1746, 0x2522},
    {PartitionList::ColumnUsed, u"USED", 1760, 0x522},
    {PartitionList::ColumnUsedPercent, u"USEDPERCENT", 1761, 0x2522},
    {PartitionList::ColumnType, u"TYPE", 1758, 0x120},
    {PartitionList::ColumnTypeNumber, u"TYPENUMBER", 1759, 0x2520},
    {PartitionList::ColumnNumber, u"NUMBER", 1751, 0x520},
    {PartitionList::ColumnBegin, u"BEGIN", 1757, 0x520},
    {PartitionList::ColumnEnd, u"END", 1743, 0x520},
    {PartitionList::ColumnLetter95, u"LETTER95", 1749, 0x520},
    {PartitionList::ColumnLetter9X, u"LETTER9X", 1750, 0x520},
    {PartitionList::ColumnNumberXP, u"NUMBERXP", 1753, 0x520},
    {PartitionList::ColumnNumberLinux, u"NUMBERLINUX", 1752, 0x520},
};

// The holder properties in the order the row asks them, and the column each one fills.
struct CellSource {
  int32_t property;
  int32_t column;
};
constexpr CellSource kCells[] = {
    {7, PartitionList::ColumnFlags},        {3, PartitionList::ColumnLabel},
    {8, PartitionList::ColumnCapacity},     {9, PartitionList::ColumnFree},
    {10, PartitionList::ColumnFreePercent}, {11, PartitionList::ColumnUsed},
    {12, PartitionList::ColumnUsedPercent}, {0, PartitionList::ColumnType},
    {5, PartitionList::ColumnTypeNumber},   {13, PartitionList::ColumnNumber},
    {14, PartitionList::ColumnBegin},       {15, PartitionList::ColumnEnd},
    {4, PartitionList::ColumnLetter},       {16, PartitionList::ColumnLetter95},
    {17, PartitionList::ColumnLetter9X},    {18, PartitionList::ColumnNumberXP},
    {20, PartitionList::ColumnNumberLinux}, {24, PartitionList::ColumnPath},
};

template <typename T>
int32_t order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// A letter's sort key: no letter comes after every letter.
uint32_t letterKey(char16_t letter) { return letter == 0 ? 0x10000u : uint32_t(letter); }

const FXVDaHolder* holderOf(const FXVIconItem* row) {
  const FXVDaHolder* holder = daItemAs<FXVDaHolder>(row->getItem());
  return holder != nullptr && FXVDaBrowserItem::isPartitionKind(holder->getKind()) ? holder
                                                                                   : nullptr;
}

}  // namespace

FX_REGISTER_CLASS(FXVDaPartitionListItem, FXVDaListViewItem, nullptr);
FX_REGISTER_CLASS(FXVDaPartitionList, FXVDaListView, nullptr);

void FXVDaPartitionListItem::fillCells() {
  auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item));
  if (holder == nullptr) return;
  holder->load();
  FXUnicodeString text;
  for (const CellSource& cell : kCells)
    if (holder->getProperty(cell.property, text)) setCellText(cell.column, text);
}

FXVDaPartitionList::FXVDaPartitionList(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
    : FXVDaListView(parent, browser, options) {}

void FXVDaPartitionList::addDefaultColumns() {
  addColumns(kPartitionColumns, std::size(kPartitionColumns));
}

bool FXVDaPartitionList::describeColumn(FXVColumnInfo& info) {
  if (!fxvdadescribecolumn(info, kPartitionColumns, std::size(kPartitionColumns)))
    return FXVDaListView::describeColumn(info);
  if (info.id == ColumnPath && !usesDeviceNames()) info.flags |= kHidden;
  return true;
}

bool FXVDaPartitionList::usesDeviceNames() {
  return diskadmin::daQuery(da_qry::kComputerWord) == kComputerNamesDevices;
}

bool FXVDaPartitionList::acceptsItem(const FXVBrowserItem* item) {
  return item != nullptr && FXVDaBrowserItem::isPartitionKind(item->getKind()) &&
         !daBrowser()->isKindHidden(item);
}

// The partitions lie one level below the disks that a computer shows.
bool FXVDaPartitionList::populatesRecursively() { return true; }

bool FXVDaPartitionList::showsCheckMarks() { return (options & ListChecks) != 0; }

FXVDaListViewItem* FXVDaPartitionList::makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item) {
  return new FXVDaPartitionListItem(group, item);
}

int32_t FXVDaPartitionList::compareItems(const FXVIconItem* a, const FXVIconItem* b,
                                         int32_t column) {
  const FXVDaHolder* left = holderOf(a);
  const FXVDaHolder* right = holderOf(b);
  if (left != nullptr && right != nullptr)
    if (std::optional<int32_t> byValue = compareHolders(*left, *right, column)) return *byValue;
  return FXVDaListView::compareItems(a, b, column);
}

std::optional<int32_t> FXVDaPartitionList::compareHolders(const FXVDaHolder& a,
                                                          const FXVDaHolder& b, int32_t column) {
  switch (column) {
    case ColumnName:
      if (usesDeviceNames()) return order(a.value250, b.value250);
      return order(letterKey(a.letter), letterKey(b.letter));
    case ColumnLetter:
      return order(letterKey(a.letter), letterKey(b.letter));
    case ColumnFlags: {
      auto key = [](const FXVDaHolder& h) {
        return ((h.flags & FXVDaHolder::FlagActive) ? 2 : 0) +
               (h.getKind() == FXVDaBrowserItem::KindPrimary ? 1 : 0);
      };
      return order(key(a), key(b));
    }
    case ColumnCapacity:
      return order(a.sizeSectors, b.sizeSectors);
    case ColumnFree:
    case ColumnFreePercent:
      return order(a.freeSectors, b.freeSectors);
    case ColumnUsed:
    case ColumnUsedPercent:
      // Free space larger than the size counts as nothing used rather than wrapping.
      return order(a.usedSectors(), b.usedSectors());
    case ColumnTypeNumber:
      return order(a.typeByte, b.typeByte);
    case ColumnNumber:
      return order(a.number, b.number);
    case ColumnBegin:
      return order(a.startSector, b.startSector);
    case ColumnEnd:
      return order(uint64_t(a.startSector) + a.sizeSectors,
                   uint64_t(b.startSector) + b.sizeSectors);
    case ColumnLetter95:
      return order(letterKey(a.letterAfterA), letterKey(b.letterAfterA));
    case ColumnLetter9X:
      return order(letterKey(a.letterAfterB), letterKey(b.letterAfterB));
    case ColumnNumberLinux:
      return order(a.value250, b.value250);
    default:
      return std::nullopt;
  }
}
