#include "app/browsers/place_items.h"

#include "core/string.h"
#include "diskadmin/da_texts.h"
#include "operations/backup_place.h"

FX_REGISTER_ABSTRACT_CLASS(FXVBackupPlaceItem, FXVBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVBackupPlaceRoot, FXVBackupPlaceItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVBackupPlace, FXVBackupPlaceItem, nullptr);

bool backupPlaceIdentifier(const DaProcessor::BackupPlace& place, FXUnicodeString& text) {
  Processor::String identifier;
  if (!DaProcessor::PlaceIdentifierText(place, identifier)) {
    text = FXUnicodeString();
    return false;
  }
  text = diskadmin::fromProcessorString(identifier);
  return true;
}

FXUnicodeString FXVBackupPlaceRoot::getPath() const {
  return FXUnicodeString::fromUtf16(kBackupPlacePrefix);
}

int32_t FXVBackupPlaceRoot::relation(const FXVBrowserItem* other) const {
  if (dynamic_cast<const FXVBackupPlaceRoot*>(other) != nullptr) return Same;
  if (dynamic_cast<const FXVBackupPlace*>(other) != nullptr) return Contains;
  return Unrelated;
}

FXVBackupPlace::FXVBackupPlace(DaProcessor::BackupPlace* place) : place(place) {}

FXVBackupPlace::FXVBackupPlace(const FXVBackupPlace& other)
    : FXVBackupPlaceItem(other), place(other.place != nullptr ? other.place->Clone() : nullptr) {}

FXVBackupPlace::~FXVBackupPlace() { delete place; }

FXVBrowserItem* FXVBackupPlace::clone() const { return new FXVBackupPlace(*this); }

FXUnicodeString FXVBackupPlace::getPath() const {
  FXUnicodeString identifier;
  if (place == nullptr || !backupPlaceIdentifier(*place, identifier)) return {};
  FXUnicodeString path = FXUnicodeString::fromUtf16(kBackupPlacePrefix);
  path += identifier;
  return path;
}

int32_t FXVBackupPlace::relation(const FXVBrowserItem* other) const {
  const auto* otherPlace = dynamic_cast<const FXVBackupPlace*>(other);
  if (otherPlace == nullptr || place == nullptr || otherPlace->place == nullptr) return Unrelated;
  return place->Compare(otherPlace->place) == 1 ? Same : Unrelated;
}
