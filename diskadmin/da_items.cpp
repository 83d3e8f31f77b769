#include "diskadmin/da_items.h"

#include "diskadmin/da_items_engine.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaBrowserItem, FXVBrowserItem, nullptr);

namespace diskadmin {

EngineStateBracket::EngineStateBracket(std::initializer_list<int> settings, bool withFilter) {
  constexpr int kDiskFilter = 34;
  daCommand(60, 139);
  if (withFilter && daQuery(QueryFilterInUse) != 0) daCommand(60, kDiskFilter);
  for (int setting : settings) daCommand(60, setting);
}

EngineStateBracket::~EngineStateBracket() { daCommand(59, 139); }

char16_t driveLetterQuery() {
  auto letter = char16_t(daQuery(QueryLetter) & 0xFFFF);
  return letter >= u'A' && letter <= u'Z' ? letter : 0;
}

FXUnicodeString wideText(intptr_t answer) {
  const auto* text = reinterpret_cast<const char16_t*>(answer);
  return text == nullptr ? FXUnicodeString() : FXUnicodeString::fromUtf16(text);
}

FXUnicodeString wideTextQuery(int id) { return wideText(daQuery(id)); }

}  // namespace diskadmin

FXVDaBrowserItem::FXVDaBrowserItem(int32_t itemKind, const FXVDaBrowserItem* parentItem)
    : kind(itemKind),
      parent(parentItem ? static_cast<FXVDaBrowserItem*>(parentItem->clone()) : nullptr) {}

FXVDaBrowserItem::FXVDaBrowserItem(const FXVDaBrowserItem& other)
    : FXVBrowserItem(other),
      kind(other.kind),
      parent(other.parent ? static_cast<FXVDaBrowserItem*>(other.parent->clone()) : nullptr),
      flags(other.flags) {}

FXVDaBrowserItem::~FXVDaBrowserItem() { delete parent; }

void FXVDaBrowserItem::invalidate() { flags &= ~FlagLoaded; }
void FXVDaBrowserItem::load() {}

bool FXVDaBrowserItem::getProperty(int32_t, FXUnicodeString& text) const {
  text = FXUnicodeString();
  return false;
}

void FXVDaBrowserItem::selectInEngine() const {}
