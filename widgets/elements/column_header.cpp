// The column header: its items, hidden columns, lookups and measures.
#include "widgets/elements/column_header.h"

#include <algorithm>
#include <typeinfo>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/menus/menu_pane.h"

namespace {

const FXMapEntry columnHeaderMap[] = {
    fxmapentry<&FXVHeader::onRightButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXVHeader::onRightButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXVHeader::onCmdColumnMenu>(MsgCommand, FXVHeader::IdColumnMenu),
    fxmaprange<&FXVHeader::onUpdColumn>(MsgUpdate, FXVHeader::IdColumnFirst,
                                        FXVHeader::IdColumnLast),
    fxmaprange<&FXVHeader::onCmdColumn>(MsgCommand, FXVHeader::IdColumnFirst,
                                        FXVHeader::IdColumnLast),
    fxmapentry<&FXVHeader::onCmdColumnsChanged>(MsgCommand, FXVHeader::IdColumnsChanged),
};

// Between an icon and the caption.
constexpr int32_t kIconGap = 4;

}  // namespace

FX_REGISTER_CLASS(FXVHeaderItem, FXHeaderItem, nullptr);
FX_REGISTER_CLASS(FXVHeader, FXHeader, columnHeaderMap);

// A width of -1 (none) takes no room: the toolkit header sums sizes as stored.
FXVHeaderItem::FXVHeaderItem(const FXVColumnInfo& info)
    : FXHeaderItem(info.caption, info.icon, std::max(info.width, 0),
                   reinterpret_cast<void*>(intptr_t(info.data))),
      info(info) {}

FXVHeader::FXVHeader(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                     int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                     int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXHeader(parent, target, selector, options, x, y, width, height, padLeft, padRight, padTop,
               padBottom) {}

FXVHeader::~FXVHeader() { delete menu; }

void FXVHeader::create() {
  if (menu != nullptr && !(menu->getFlags() & FlagCreated)) menu->create();
  FXHeader::create();
}

void FXVHeader::destroy() {
  if (menu != nullptr) menu->destroy();
  FXHeader::destroy();
}

FXHeaderItem* FXVHeader::createItem(const FXUnicodeString&, FXIcon*, int32_t, void* data) {
  const auto* info = static_cast<const FXVColumnInfo*>(data);
  return createColumnItem(info != nullptr ? *info : FXVColumnInfo());
}

bool FXVHeader::isItemShown(int32_t index) const {
  const FXVColumnInfo* info = getColumnInfo(index);
  return info == nullptr || !(info->flags & ColumnHidden);
}

FXVHeaderItem* FXVHeader::createColumnItem(const FXVColumnInfo& info) {
  return new FXVHeaderItem(info);
}

FXVColumnInfo* FXVHeader::getColumnInfo(int32_t index) const {
  if (index < 0 || index >= getNumItems()) return nullptr;
  FXHeaderItem* plain = items[size_t(index)];
  if (plain == nullptr) return nullptr;
  // Asked for every cell an item lays out: the exact class answers without the general cast.
  auto* item = typeid(*plain) == typeid(FXVHeaderItem) ? static_cast<FXVHeaderItem*>(plain)
                                                       : dynamic_cast<FXVHeaderItem*>(plain);
  return item != nullptr ? &item->getInfo() : nullptr;
}

int32_t FXVHeader::findColumn(int32_t id) const {
  for (int32_t index = 0; index < getNumItems(); ++index) {
    const FXVColumnInfo* info = getColumnInfo(index);
    if (info != nullptr && info->id == id) return index;
  }
  return -1;
}

int32_t FXVHeader::findColumnByKey(const FXUnicodeString& key) const {
  for (int32_t index = 0; index < getNumItems(); ++index) {
    const FXVColumnInfo* info = getColumnInfo(index);
    if (info != nullptr && info->key == key) return index;
  }
  return -1;
}

int32_t FXVHeader::naturalWidth(int32_t index) const {
  const FXVColumnInfo* info = getColumnInfo(index);
  if (info == nullptr) return 0;
  int32_t natural = padLeft + padRight + 2 * border;
  if (info->caption.length() > 0 && font != nullptr) natural += font->getTextWidth(info->caption);
  if (info->icon != nullptr) natural += info->icon->getWidth() + kIconGap;
  return natural;
}

int32_t FXVHeader::columnWidth(int32_t index) const {
  const FXVColumnInfo* info = getColumnInfo(index);
  if (info == nullptr || (info->flags & ColumnHidden)) return 0;
  return getItemSize(index);
}

void FXVHeader::setColumnHidden(int32_t index, bool hidden, bool notify) {
  FXVColumnInfo* info = getColumnInfo(index);
  if (info == nullptr || bool(info->flags & ColumnHidden) == hidden) return;
  info->flags = hidden ? (info->flags | ColumnHidden) : (info->flags & ~ColumnHidden);
  if (notify && getTarget() != nullptr)
    notifyTarget(hidden ? MsgDeleted : MsgInserted, reinterpret_cast<void*>(intptr_t(index)));
  requestLayout();
}

void FXVHeader::showColumn(int32_t index, bool notify) { setColumnHidden(index, false, notify); }

void FXVHeader::hideColumn(int32_t index, bool notify) { setColumnHidden(index, true, notify); }

void FXVHeader::insertColumn(int32_t index, const FXVColumnInfo& info, bool notify) {
  insertItem(index, createColumnItem(info), notify);
  requestLayout();
}

void FXVHeader::appendColumn(const FXVColumnInfo& info, bool notify) {
  insertColumn(getNumItems(), info, notify);
}
