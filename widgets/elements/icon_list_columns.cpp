// The icon list's detail columns: the standard columns, adding, measuring, auto-sizing and
// stretching them, the header's notices, and the list's settings.
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_list.h"

namespace {

constexpr int32_t kNameCaptionSlot = 871;
constexpr int32_t kDetailsCaptionSlot = 870;

FXUnicodeString keyText(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// The fields of a "key,key," list; reading stops at the first empty field.
std::vector<FXUnicodeString> splitKeys(const FXUnicodeString& list) {
  std::vector<FXUnicodeString> keys;
  int32_t start = 0;
  while (start < list.length()) {
    int32_t comma = list.indexOfCharFrom(u',', start);
    if (comma < 0) comma = list.length();
    if (comma == start) break;
    keys.push_back(list.mid(start, comma - start));
    start = comma + 1;
  }
  return keys;
}

}  // namespace

bool FXVIconList::describeColumn(FXVColumnInfo& info) {
  info.icon = nullptr;
  switch (info.id) {
    case ColumnName:
      info.key = keyText(u"NAME");
      info.caption = fxviconlisttext(kNameCaptionSlot);
      info.flags |= ColumnNameFlags;
      break;
    case ColumnDetails:
      info.key = keyText(u"DETAILS");
      info.caption = fxviconlisttext(kDetailsCaptionSlot);
      info.flags |= ColumnDetailsFlags;
      break;
    case ColumnCheck:
      info.key = keyText(u"CHECK");
      info.caption = FXUnicodeString();
      if (!(info.flags & ColumnInitiallyShown)) info.flags |= ColumnHidden;
      info.flags |= ColumnCheckFlags;
      break;
    default:
      break;
  }
  return true;
}

void FXVIconList::addDefaultColumns() {
  if (!(options & ListDefaultColumns)) return;
  addColumnById(ColumnName);
  addColumnById(ColumnDetails);
}

void FXVIconList::addColumnById(int32_t id) {
  FXVColumnInfo info;
  info.id = id;
  if (describeColumn(info)) appendColumn(info);
}

void FXVIconList::appendColumn(const FXVColumnInfo& info) { header->appendColumn(info, false); }

void FXVIconList::keepColumnPlaces() {
  paintColumns.clear();
  std::fill(std::begin(placeOfSmallId), std::end(placeOfSmallId), 0);
  int32_t offset = 0;
  for (int32_t index = 0; index < header->getNumItems(); ++index) {
    const FXVColumnInfo* info = header->getColumnInfo(index);
    const int32_t width = header->columnWidth(index);
    if (info != nullptr) {
      paintColumns.push_back({info->id, offset, width});
      if (info->id >= 0 && info->id < SmallColumnIds && placeOfSmallId[info->id] == 0)
        placeOfSmallId[info->id] = int32_t(paintColumns.size());
    }
    offset += width;
  }
  paintColumnsKept = true;
}

const FXVIconList::ColumnPlace* FXVIconList::keptColumn(int32_t id) const {
  if (id >= 0 && id < SmallColumnIds) {
    const int32_t place = placeOfSmallId[id];
    return place != 0 ? &paintColumns[size_t(place - 1)] : nullptr;
  }
  for (const ColumnPlace& place : paintColumns)
    if (place.id == id) return &place;
  return nullptr;
}

int32_t FXVIconList::getColumnOffset(int32_t id) const {
  if (paintColumnsKept) {
    const ColumnPlace* place = id < 0 ? nullptr : keptColumn(id);
    return place != nullptr ? place->offset : 0;
  }
  const int32_t index = id < 0 ? -1 : header->findColumn(id);
  int32_t offset = 0;
  for (int32_t i = 0; i < index; ++i) offset += header->columnWidth(i);
  return offset;
}

int32_t FXVIconList::getColumnWidth(int32_t id) const {
  if (paintColumnsKept) {
    const ColumnPlace* place = id < 0 ? nullptr : keptColumn(id);
    return place != nullptr ? place->width : 0;
  }
  const int32_t index = id < 0 ? -1 : header->findColumn(id);
  return index < 0 ? 0 : header->columnWidth(index);
}

void FXVIconList::autoSizeColumns() {
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    FXVColumnInfo& info = *header->getColumnInfo(i);
    if (info.contentWidth == -1 && !isEmpty())
      info.contentWidth = std::max(header->naturalWidth(i), contentWidthOf(info.id));
    if (info.width == -1 && header->columnWidth(i) < 1)
      header->setItemSize(i, info.contentWidth);
  }
}

namespace {

bool stretches(const FXVColumnInfo& info) { return (info.flags & ColumnStretch) != 0; }

}  // namespace

void FXVIconList::stretchColumns() {
  const int32_t available = stretchWidth();
  const int32_t count = header->getNumItems();
  int64_t sum = 0, stretch = 0;
  bool anyStretching = false;
  for (int32_t i = 0; i < count; ++i) {
    sum += header->columnWidth(i);
    if (stretches(*header->getColumnInfo(i))) {
      anyStretching = true;
      stretch += header->columnWidth(i);
    }
  }
  if (!anyStretching || available == sum || available == lastStretchWidth) return;
  if (sum < available)
    growColumns(available - sum, stretch);
  else
    shrinkColumns(available - sum, stretch);
  fitLastColumn();
  lastStretchWidth = available;
}

void FXVIconList::growColumns(int64_t d, int64_t stretch) {
  for (int32_t i = 0; i < header->getNumItems() && stretch > 0; ++i) {
    if (!stretches(*header->getColumnInfo(i))) continue;
    const int64_t w = header->columnWidth(i);
    const int64_t grown = std::min(2 * w, w + d * w / stretch);
    header->setItemSize(i, int32_t(grown));
    d -= grown - w;
    stretch -= w;
  }
}

// d is negative. A column that would end below its content width (an unmeasured one counts 1) is
// fixed there and the others share what is left; the loop ends when no stretching column is left
// to share, so the division never meets a stretch of 0.
void FXVIconList::shrinkColumns(int64_t d, int64_t stretch) {
  const int32_t count = header->getNumItems();
  std::vector<bool> fixed(static_cast<size_t>(count), false);
  std::vector<int32_t> result(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) result[size_t(i)] = header->columnWidth(i);
  bool restart = true;
  while (restart && stretch > 0) {
    restart = false;
    for (int32_t i = 0; i < count; ++i) {
      const FXVColumnInfo& info = *header->getColumnInfo(i);
      if (!stretches(info) || fixed[size_t(i)]) continue;
      const int32_t w = header->columnWidth(i);
      const int32_t floor = std::max(info.contentWidth, 1);
      const double shrunk = w + double(w) * double(d) / double(stretch);
      if (shrunk < floor) {
        fixed[size_t(i)] = true;
        result[size_t(i)] = floor;
        stretch -= w;
        // The fixed column still gives up (w - floor) of the shortfall.
        d -= floor - w;
        restart = true;
        break;
      }
      result[size_t(i)] = int32_t(shrunk);
    }
  }
  for (int32_t i = 0; i < count; ++i)
    if (stretches(*header->getColumnInfo(i))) header->setItemSize(i, result[size_t(i)]);
}

void FXVIconList::fitLastColumn() {
  int32_t total = 0;
  for (int32_t i = 0; i < header->getNumItems(); ++i) total += header->columnWidth(i);
  const int32_t rest = stretchWidth() - total;
  for (int32_t i = header->getNumItems() - 1; i >= 0; --i) {
    const FXVColumnInfo& info = *header->getColumnInfo(i);
    const int32_t w = header->columnWidth(i);
    if (stretches(info) && w + rest > 0 && w + rest >= info.contentWidth) {
      header->setItemSize(i, w + rest);
      return;
    }
  }
}

// Header notices.

int32_t FXVIconList::onHeaderChanged(FXObject*, uint32_t, void*) {
  for (FXVTerminal* group : root.getElements()) group->requestLayout();
  return 1;
}

int32_t FXVIconList::onHeaderInserted(FXObject*, uint32_t, void* data) {
  const FXVColumnInfo* info = header->getColumnInfo(int32_t(reinterpret_cast<intptr_t>(data)));
  if (info != nullptr) showColumnInGroups(info->id);
  autoSizeColumns();
  return 1;
}

int32_t FXVIconList::onHeaderDeleted(FXObject*, uint32_t, void* data) {
  const FXVColumnInfo* info = header->getColumnInfo(int32_t(reinterpret_cast<intptr_t>(data)));
  if (info != nullptr) repaintColumnInGroups(info->id);
  autoSizeColumns();
  return 1;
}

// Settings.

void FXVIconList::writeSettings() {
  if (getSettingsName() == nullptr) return;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(getSettingsName());
  registry->writeStringEntry(section, keyText(u"ViewStyle"), getViewModeName(viewMode));
  const int32_t count = header->getNumItems();
  if (count == 0) return;
  const int32_t sortIndex = header->findColumn(sortColumn);
  if (sortIndex >= 0) {
    registry->writeStringEntry(section, keyText(u"SortColumnN"), header->getColumnInfo(sortIndex)->key);
    registry->writeIntEntry(section, keyText(u"SortOrder"), sortOrder);
  }
  FXUnicodeString visible, all;
  for (int32_t i = 0; i < count; ++i) {
    const FXVColumnInfo& info = *header->getColumnInfo(i);
    if (!(info.flags & ColumnHidden)) visible.append(info.key).appendChar(u',');
    all.append(info.key).appendChar(u',');
  }
  registry->writeStringEntry(section, keyText(u"ColVis"), visible);
  registry->writeStringEntry(section, keyText(u"ColOrd"), all);
}

bool FXVIconList::readSettings() {
  if (getSettingsName() == nullptr) return false;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return false;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(getSettingsName());
  setViewModeByName(
      registry->readStringEntry(section, keyText(u"ViewStyle"), getViewModeName(viewMode)));
  if (header->getNumItems() > 0) {
    readColumnOrder(registry->readStringEntry(section, keyText(u"ColOrd")));
    readColumnVisibility(registry->readStringEntry(section, keyText(u"ColVis")));
    requestLayout();
  }
  const FXUnicodeString sortKey = registry->readStringEntry(section, keyText(u"SortColumnN"));
  const int32_t sortIndex = sortKey.empty() ? -1 : header->findColumnByKey(sortKey);
  if (sortIndex >= 0) {
    FXVColumnInfo& info = *header->getColumnInfo(sortIndex);
    info.sortDirection = registry->readIntEntry(section, keyText(u"SortOrder"), sortOrder);
    setSort(info.id, info.sortDirection);
  }
  return true;
}

void FXVIconList::readColumnOrder(const FXUnicodeString& list) {
  int32_t n = 0;
  const std::vector<FXUnicodeString> keys = splitKeys(list);
  for (size_t i = 0; i < keys.size() && int32_t(i) < header->getNumItems(); ++i) {
    const int32_t found = header->findColumnByKey(keys[i]);
    if (found < 0) continue;
    if (found != n) header->swapItems(found, n, false);
    ++n;
  }
}

void FXVIconList::readColumnVisibility(const FXUnicodeString& list) {
  if (list.empty()) return;
  for (int32_t i = 0; i < header->getNumItems(); ++i)
    header->getColumnInfo(i)->flags |= ColumnHidden;
  for (const FXUnicodeString& key : splitKeys(list)) {
    const int32_t found = header->findColumnByKey(key);
    if (found >= 0) header->getColumnInfo(found)->flags &= ~ColumnHidden;
  }
}
