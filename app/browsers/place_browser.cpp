#include "app/browsers/place_browser.h"

#include <string>
#include <string_view>

#include "core/size_text.h"
#include "diskadmin/da_texts.h"
#include "operations/backup_place.h"

namespace {

constexpr char kSafeholdIcon[] = "icon_velmora_safehold";

const DaProcessor::BackupPlace* placeOf(const FXVBrowserItem* item) {
  const auto* placeItem = dynamic_cast<const FXVBackupPlaceItem*>(item);
  return placeItem != nullptr ? placeItem->getPlace() : nullptr;
}

FXUnicodeString sizeText(uint64_t bytes) {
  return diskadmin::fromProcessorString(Processor::FormatSize(
      double(bytes), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals));
}

FXVBackupPlace* placeItemOver(const Processor::BrowserItem* place) {
  const auto* backupPlace = static_cast<const DaProcessor::BackupPlace*>(place);
  return new FXVBackupPlace(backupPlace->Clone());
}

}  // namespace

FXVPlaceIterator::FXVPlaceIterator(FXVPlaceBrowser* places, const FXVBrowserItem* parent,
                                   const FXVDelegationMap* map)
    : FXVBrowserIterator(parent, map), placeBrowser(places) {
  placeBrowser->AddRef();
}

FXVPlaceIterator::~FXVPlaceIterator() {
  // The inner iterator only looks at the place browser's list: it goes first.
  inner.reset();
  placeBrowser->Release();
}

void FXVPlaceIterator::dropCurrent() {
  delete currentItem;
  currentItem = nullptr;
}

void FXVPlaceIterator::previous() {
  dropCurrent();
  if (inner) inner->Prev();
}

void FXVPlaceIterator::next() {
  if (cursor != nullptr || !hasOwnChild()) {
    FXVBrowserIterator::next();
    return;
  }
  dropCurrent();
  inner->Next();
  // Past the places: on to the subtrees other browsers contribute.
  if (!hasOwnChild()) FXVBrowserIterator::next();
}

bool FXVPlaceIterator::first() {
  if (!inner) inner = placeBrowser->CreateIterator(0);
  return hasOwnChild();
}

FXVBrowserItem* FXVPlaceIterator::makeCurrent() {
  if (cursor != nullptr || !hasOwnChild()) return FXVBrowserIterator::makeCurrent();
  return placeItemOver(inner->Current());
}

FX_REGISTER_ABSTRACT_CLASS(FXVBackupPlaceBrowser, FXVBrowser, nullptr);

FXVBackupPlaceBrowser::FXVBackupPlaceBrowser() = default;

FXVBackupPlaceBrowser::FXVBackupPlaceBrowser(FXVelmoraApp* application)
    : FXVBrowser(application), placeBrowser(new FXVPlaceBrowser) {
  root = new FXVBackupPlaceRoot;
}

FXVBackupPlaceBrowser::~FXVBackupPlaceBrowser() {
  if (placeBrowser != nullptr) placeBrowser->Release();
}

bool FXVBackupPlaceBrowser::isRoot(const FXVBrowserItem* item) const {
  return dynamic_cast<const FXVBackupPlaceRoot*>(item) != nullptr;
}

FXIcon* FXVBackupPlaceBrowser::getItemIcon(const FXVBrowserItem*, int32_t sizeKind) {
  return loadItemIcon(kSafeholdIcon, sizeKind);
}

FXUnicodeString FXVBackupPlaceBrowser::getItemText(const FXVBrowserItem*) {
  return diskadmin::catalogue(kPlaceText);
}

FXUnicodeString FXVBackupPlaceBrowser::getItemDescription(const FXVBrowserItem* item) {
  const DaProcessor::BackupPlace* place = placeOf(item);
  if (place == nullptr) return diskadmin::catalogue(kRootDetails);
  return diskadmin::pattern(kPlaceDetails, {sizeText(DaProcessor::PlaceFreeSpace(*place)),
                                            sizeText(DaProcessor::PlaceSize(*place))});
}

int32_t FXVBackupPlaceBrowser::compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                                            const FXVBrowserItem* b,
                                            const FXUnicodeString& textB) {
  const bool aIsPlace = dynamic_cast<const FXVBackupPlaceItem*>(a) != nullptr;
  const bool bIsPlace = dynamic_cast<const FXVBackupPlaceItem*>(b) != nullptr;
  if (aIsPlace != bIsPlace) return aIsPlace ? -1 : 1;
  return FXVBrowser::compareItems(a, textA, b, textB);
}

FXVBrowserIterator* FXVBackupPlaceBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                             const FXVDelegationMap* map,
                                                             uint32_t) {
  if (!isRoot(parent)) return nullptr;
  return new FXVPlaceIterator(placeBrowser, parent, map);
}

FXVBrowserItem* FXVBackupPlaceBrowser::itemForPath(const FXVBrowserItem*,
                                                   const char16_t** cursor) {
  const std::u16string_view prefix(kBackupPlacePrefix, kBackupPlacePrefixLength);
  const std::u16string_view text(*cursor);
  if (text.substr(0, prefix.size()) != prefix) return nullptr;
  *cursor += prefix.size();
  return root->clone();
}

FXVBrowserItem* FXVBackupPlaceBrowser::itemFromPath(const FXVBrowserItem* parent,
                                                    const FXUnicodeString& path) {
  if (!isRoot(parent)) return FXVBrowser::itemFromPath(parent, path);
  const int32_t length = path.length();
  const bool justPrefix = length == kBackupPlacePrefixLength;
  const bool prefixAndSeparator =
      length == kBackupPlacePrefixLength + 1 && path.unitAt(kBackupPlacePrefixLength) == u'\\';
  if (!justPrefix && !prefixAndSeparator) return FXVBrowser::itemFromPath(parent, path);
  const std::u16string text(path.array(), size_t(length));
  const char16_t* cursor = text.c_str();
  return itemForPath(parent, &cursor);
}

FXVBrowserItem* FXVBackupPlaceBrowser::lookupChild(const FXVBrowserItem* parent,
                                                   const FXUnicodeString& key) {
  if (!isRoot(parent)) return nullptr;
  std::unique_ptr<Processor::Browser::Iterator> places = placeBrowser->CreateIterator(0);
  if (!places || !places->IsValid()) return nullptr;
  // An empty key keeps the first place; any other key must name one.
  if (key.empty()) return placeItemOver(places->Current());
  for (; places->IsValid(); places->Next()) {
    const auto* place = static_cast<const DaProcessor::BackupPlace*>(places->Current());
    FXUnicodeString identifier;
    if (backupPlaceIdentifier(*place, identifier) && identifier == key)
      return placeItemOver(place);
  }
  return nullptr;
}
