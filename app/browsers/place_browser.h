#pragma once
// FXVBackupPlaceBrowser: the backup places (safehold partitions) in the browser framework, so
// that the wizards' archive pages can offer them beside files and devices. One root item, one
// item per place with the safehold icon and the place's two sizes. The operations layer's place
// browser lists the places; the browser and each of its iterators hold a reference on it.
// GUI thread (the place list reads the engine).

#include <cstdint>
#include <memory>

#include "app/browsers/place_items.h"
#include "appframe/browser/browser.h"
#include "core/ref_object.h"
#include "operations/place_browser.h"

// The operations layer's place browser, shared by reference; the last release deletes it.
class FXVPlaceBrowser : public DaProcessor::PlaceBrowser, public Processor::RefObject {
 public:
  FXVPlaceBrowser() = default;
  void Destroy() override { delete this; }

 protected:
  ~FXVPlaceBrowser() override = default;
};

// The places under the root, each made on demand as an FXVBackupPlace over a clone of the place.
class FXVPlaceIterator : public FXVBrowserIterator {
 public:
  // Takes one more reference on places.
  FXVPlaceIterator(FXVPlaceBrowser* places, const FXVBrowserItem* parent,
                   const FXVDelegationMap* map);
  ~FXVPlaceIterator() override;

  void previous();
  void next() override;
  // Lists the places on first use; whether the iterator stands on one.
  bool first() override;
  bool hasOwnChild() const override { return inner && inner->IsValid(); }
  FXVBrowserItem* makeCurrent() override;

 private:
  void dropCurrent();

  FXVPlaceBrowser* placeBrowser;
  std::unique_ptr<Processor::Browser::Iterator> inner;
};

class FXVBackupPlaceBrowser : public FXVBrowser {
  FX_CLASS(FXVBackupPlaceBrowser)

 public:
  // Catalogue slots: the items' text, a place's details (its two sizes), other items' details.
  static constexpr int32_t kPlaceText = 136;
  static constexpr int32_t kPlaceDetails = 137;
  static constexpr int32_t kRootDetails = 138;

  // For the class registry only.
  FXVBackupPlaceBrowser();
  explicit FXVBackupPlaceBrowser(FXVelmoraApp* application);
  ~FXVBackupPlaceBrowser() override;

  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemDescription(const FXVBrowserItem* item) override;
  int32_t compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                       const FXVBrowserItem* b, const FXUnicodeString& textB) override;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXVBrowserItem* itemFromPath(const FXVBrowserItem* parent, const FXUnicodeString& path) override;
  // The place whose identifier is the key.
  FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& key) override {
    return lookupChild(parent, key);
  }

  // A clone of the root when the text at *cursor begins with the prefix; the cursor then stands
  // past it. Null otherwise.
  FXVBrowserItem* itemForPath(const FXVBrowserItem* parent, const char16_t** cursor);
  // The place whose identifier equals the key; an empty key names the first place. Null for
  // another parent than the root, without places, or when no place has that identifier.
  FXVBrowserItem* lookupChild(const FXVBrowserItem* parent, const FXUnicodeString& key);

  FXVPlaceBrowser* getPlaceBrowser() const { return placeBrowser; }

 private:
  bool isRoot(const FXVBrowserItem* item) const;

  FXVPlaceBrowser* placeBrowser = nullptr;
};
