#pragma once
// The items of the backup-place browser: its root, which names every place at once, and one item
// per place, which owns a copy of the operations layer's place. Both are named by the path prefix
// "\\?\?bplace", a place by the prefix followed by its partition's identifier.

#include <cstdint>

#include "appframe/browser/browser_item.h"

namespace DaProcessor {
class BackupPlace;
}

// The path prefix of the places: 11 units.
inline constexpr char16_t kBackupPlacePrefix[] = u"\\\\?\\?bplace";
inline constexpr int32_t kBackupPlacePrefixLength = 11;

class FXVBackupPlaceItem : public FXVBrowserItem {
  FX_CLASS(FXVBackupPlaceItem)

 public:
  FXVBackupPlaceItem() = default;
  // The place of a place item; null for the root.
  virtual const DaProcessor::BackupPlace* getPlace() const { return nullptr; }

 protected:
  FXVBackupPlaceItem(const FXVBackupPlaceItem&) = default;
};

class FXVBackupPlaceRoot : public FXVBackupPlaceItem {
  FX_CLASS(FXVBackupPlaceRoot)

 public:
  FXVBackupPlaceRoot() = default;

  FXUnicodeString getPath() const override;
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new FXVBackupPlaceRoot(*this); }

 private:
  FXVBackupPlaceRoot(const FXVBackupPlaceRoot&) = default;
};

class FXVBackupPlace : public FXVBackupPlaceItem {
  FX_CLASS(FXVBackupPlace)

 public:
  // Takes ownership of place.
  explicit FXVBackupPlace(DaProcessor::BackupPlace* place);
  ~FXVBackupPlace() override;
  FXVBackupPlace& operator=(const FXVBackupPlace&) = delete;

  // The prefix and the place's identifier; empty when the place has none.
  FXUnicodeString getPath() const override;
  int32_t relation(const FXVBrowserItem* other) const override;
  // Clones the place too.
  FXVBrowserItem* clone() const override;
  const DaProcessor::BackupPlace* getPlace() const override { return place; }

 private:
  FXVBackupPlace(const FXVBackupPlace& other);

  DaProcessor::BackupPlace* place;
};

// The identifier text of a place's partition; false (text empty) when it has none.
bool backupPlaceIdentifier(const DaProcessor::BackupPlace& place, FXUnicodeString& text);
