#include "diskadmin/da_list_view.h"

#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"

namespace {

constexpr int32_t kLetterLayoutDiskText = 2478;
constexpr int32_t kDiskText = 727;

const FXVDaColumn kNameColumn{ColumnName, u"NAME", FXVDaListView::NameCaptionSlot,
                              FXVDaListView::NameColumnFlags};

// The disk a partition row belongs under, or null for any other item.
const FXVDaDisk* diskOf(const FXVBrowserItem* item) {
  const FXVDaBrowserItem* own = daItemOf(item);
  if (own == nullptr || !FXVDaBrowserItem::isPartitionKind(own->getKind())) return nullptr;
  return daItemAs<FXVDaDisk>(own->getParent());
}

}  // namespace

FX_REGISTER_CLASS(FXVDaListViewItem, FXVIconItem, nullptr);
FX_REGISTER_CLASS(FXVDaDiskGroup, FXVIconGroup, nullptr);
FX_REGISTER_CLASS(FXVDaListView, FXVIconList, nullptr);

FXVDaListViewItem::FXVDaListViewItem(FXVContainer* group, FXVBrowserItem* item)
    : FXVIconItem(group, item) {}

void FXVDaListViewItem::fillCells() {}

bool fxvdadescribecolumn(FXVColumnInfo& info, const FXVDaColumn* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const FXVDaColumn& column = columns[i];
    if (column.id != info.id) continue;
    info.key = FXUnicodeString::fromUtf16(column.key);
    info.caption = diskadmin::catalogue(column.captionSlot);
    info.icon = nullptr;
    info.width = -1;
    info.flags = column.flags;
    return true;
  }
  return false;
}

FXVDaListView::FXVDaListView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
    : FXVIconList(parent, browser, options) {}

FXVDaBrowser* FXVDaListView::daBrowser() const { return static_cast<FXVDaBrowser*>(browser); }

void FXVDaListView::addDefaultColumns() { addColumns(&kNameColumn, 1); }

void FXVDaListView::addColumns(const FXVDaColumn* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) addColumnById(columns[i].id);
}

bool FXVDaListView::describeColumn(FXVColumnInfo& info) {
  if (fxvdadescribecolumn(info, &kNameColumn, 1)) return true;
  return FXVIconList::describeColumn(info);
}

// Without grouping every row shares the one headerless group, so sorting orders all of them.
int32_t FXVDaListView::groupIdOf(const FXVBrowserItem* item) {
  const FXVDaDisk* disk = (options & GroupByDisk) ? diskOf(item) : nullptr;
  return disk != nullptr ? int32_t(disk->disk) : WholeGroup;
}

FXVBrowserViewGroup* FXVDaListView::createGroup(int32_t id, const FXVBrowserItem* item) {
  const FXVDaDisk* disk = id != WholeGroup ? diskOf(item) : nullptr;
  return new FXVIconGroup(this, id, disk != nullptr ? disk->clone() : nullptr);
}

FXVBrowserViewItem* FXVDaListView::createViewItem(FXVBrowserViewGroup* group,
                                                  FXVBrowserItem* item) {
  FXVDaListViewItem* row = makeRow(group, item);
  row->knowHost(this, this, this);
  return row;
}

FXVDaListViewItem* FXVDaListView::makeRow(FXVBrowserViewGroup* group, FXVBrowserItem* item) {
  return new FXVDaListViewItem(group, item);
}

void FXVDaListView::fillItem(FXVIconItem* item) {
  // The name and icon are read from the item's values: unloaded, a disk reads "Disk 0" and a
  // volume "No file system".
  if (FXVDaBrowserItem* daItem = daItemOf(item->getItem())) daItem->load();
  FXVIconList::fillItem(item);
  if (auto* row = dynamic_cast<FXVDaListViewItem*>(item)) row->fillCells();
}

void FXVDaListView::fillGroup(FXVIconGroup* group) {
  if (FXVDaBrowserItem* descriptor = daItemOf(group->getDescriptor())) descriptor->load();
  FXVIconList::fillGroup(group);
  const FXVDaBrowserItem* disk = daItemOf(group->getDescriptor());
  if (disk == nullptr) return;
  const int32_t kind = disk->getKind();
  const bool letterLayout =
      kind == FXVDaBrowserItem::KindLetterDisk || kind == FXVDaBrowserItem::KindBDisk;
  group->setDescription(diskadmin::catalogue(letterLayout ? kLetterLayoutDiskText : kDiskText));
}
