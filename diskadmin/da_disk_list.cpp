#include "diskadmin/da_disk_list.h"

#include <iterator>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"

namespace {

using DiskList = FXVDaDiskList;

constexpr int32_t kDiskNameCaptionSlot = 650;

const FXVDaColumn kDiskColumns[] = {
    {ColumnName, u"NAME", kDiskNameCaptionSlot, FXVDaListView::NameColumnFlags},
    {DiskList::ColumnCapacity, u"CAPACITY", 1756, 0x122},
    {DiskList::ColumnModel, u"MODEL", 649, 0x120},
    {DiskList::ColumnNumber, u"NUMBER", 1751, 0x520},
    {DiskList::ColumnInterface, u"IFACE", 648, 0x120},
};

// Disk properties: capacity, number, model, interface and its position.
enum : int32_t {
  PropertyCapacity = 1,
  PropertyNumber = 2,
  PropertyModel = 4,
  PropertyInterface = 5,
  PropertyPosition = 6,
};

}  // namespace

FX_REGISTER_CLASS(FXVDaDiskListItem, FXVDaListViewItem, nullptr);
FX_REGISTER_CLASS(FXVDaDiskList, FXVDaListView, nullptr);

void FXVDaDiskListItem::fillCells() {
  const FXVDaDisk* disk = daItemAs<FXVDaDisk>(item);
  if (disk == nullptr) return;
  const_cast<FXVDaDisk*>(disk)->load();
  FXUnicodeString text;
  if (disk->getProperty(PropertyCapacity, text)) setCellText(DiskList::ColumnCapacity, text);
  if (disk->getProperty(PropertyNumber, text)) setCellText(DiskList::ColumnNumber, text);
  if (disk->getProperty(PropertyModel, text)) setCellText(DiskList::ColumnModel, text);
  if (!disk->getProperty(PropertyInterface, text)) return;
  FXUnicodeString position;
  if (disk->getProperty(PropertyPosition, position)) text.append(position);
  setCellText(DiskList::ColumnInterface, text);
}

FXVDaDiskList::FXVDaDiskList(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
    : FXVDaListView(parent, browser, options) {}

void FXVDaDiskList::addDefaultColumns() { addColumns(kDiskColumns, std::size(kDiskColumns)); }

bool FXVDaDiskList::describeColumn(FXVColumnInfo& info) {
  return fxvdadescribecolumn(info, kDiskColumns, std::size(kDiskColumns)) ||
         FXVDaListView::describeColumn(info);
}

bool FXVDaDiskList::setShownFolder(const FXVBrowserItem* item) {
  const FXVDaBrowserItem* computer = daItemOf(item);
  while (computer != nullptr && computer->getKind() != FXVDaBrowserItem::KindComputer)
    computer = computer->getParent();
  return FXVDaListView::setShownFolder(computer != nullptr ? computer : browser->getRootItem());
}

FXVDaListViewItem* FXVDaDiskList::makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item) {
  return new FXVDaDiskListItem(group, item);
}
