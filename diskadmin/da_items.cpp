#include "diskadmin/da_items.h"

#include "diskadmin/da_items_engine.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaBrowserItem, FXVBrowserItem, nullptr);

namespace diskadmin {

char16_t driveLetterQuery() { return driveLetterQuery(DaProcessor::Engine()); }

FXUnicodeString wideText(intptr_t answer) {
  const auto* text = reinterpret_cast<const char16_t*>(answer);
  return text == nullptr ? FXUnicodeString() : FXUnicodeString::fromUtf16(text);
}

FXUnicodeString wideTextQuery(int id) { return wideText(daQuery(id)); }

}  // namespace diskadmin

FXVDaBrowserItem::FXVDaBrowserItem(int32_t itemKind, const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(itemKind, parentItem ? parentItem->sharedCopy() : nullptr) {}

FXVDaBrowserItem::FXVDaBrowserItem(int32_t itemKind,
                                   std::shared_ptr<const FXVDaBrowserItem> parentItem)
    : kind(itemKind), parent(std::move(parentItem)) {}

// The parent copy is shared, not copied again: nothing changes it once an item holds it.
FXVDaBrowserItem::FXVDaBrowserItem(const FXVDaBrowserItem& other) = default;

FXVDaBrowserItem::~FXVDaBrowserItem() = default;

std::shared_ptr<const FXVDaBrowserItem> FXVDaBrowserItem::sharedCopy() const {
  return std::shared_ptr<const FXVDaBrowserItem>(static_cast<FXVDaBrowserItem*>(clone()));
}

void FXVDaBrowserItem::invalidate() { flags &= ~FlagLoaded; }
void FXVDaBrowserItem::load() {}

bool FXVDaBrowserItem::getProperty(int32_t, FXUnicodeString& text) const {
  text = FXUnicodeString();
  return false;
}

void FXVDaBrowserItem::selectInEngine() const {}
