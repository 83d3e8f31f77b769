// The backup place browser over the real engine: the local computer (under a fixture root) with an
// image disk of a FAT16 partition and a FAT32 safehold labelled "VELMORA SH", both made by
// mkfs.fat, listed by the operations layer's place browser.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/browsers/place_browser.h"
#include "app/tests/archive/location_fixture.h"
#include "core/size_text.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "diskadmin/da_texts.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/backup_place.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "toolkit/draw/icon.h"

namespace VELMORA_TEST_FILE {
namespace {

using locationtest::Text16;

using locationtest::kSafeholdSectors;

std::u16string Prefix() { return kBackupPlacePrefix; }

std::u16string SizeText(uint64_t bytes) {
  return Text16(diskadmin::fromProcessorString(Processor::FormatSize(
      double(bytes), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals)));
}

FXUnicodeString Text(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

class PlaceBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mkfs.fat") || !dtest::HaveSfdisk())
      GTEST_SKIP() << "needs sfdisk and mkfs.fat";
    locationtest::MakeSafeholdComputer(computer, 0x5eed0105);
    if (HasFatalFailure()) return;
    app.startWithIcons();
    browser = new FXVBackupPlaceBrowser(&app.application());
  }
  void TearDown() override {
    if (browser != nullptr) browser->Release();
    if (computer) app.stop();
  }

  // Clones of the root's children, in listing order.
  std::vector<std::unique_ptr<FXVBrowserItem>> Children() {
    std::vector<std::unique_ptr<FXVBrowserItem>> items;
    std::unique_ptr<FXVBrowserIterator> walk(browser->createIterator(nullptr, 1));
    if (!walk) return items;
    for (; walk->isValid(); walk->next()) items.emplace_back(walk->takeCurrent());
    return items;
  }

  DiskMountManager mounter;
  std::optional<dtest::ImageComputer> computer;
  locationtest::HeldApp app;
  FXVBackupPlaceBrowser* browser = nullptr;
};

TEST_F(PlaceBrowserTest, TheSafeholdIsOnePlaceWithItsIconTextsSizesAndPath) {
  std::vector<std::unique_ptr<FXVBrowserItem>> places = Children();
  ASSERT_EQ(places.size(), 1u);
  const auto* place = dynamic_cast<const FXVBackupPlace*>(places[0].get());
  ASSERT_NE(place, nullptr);
  ASSERT_NE(place->getPlace(), nullptr);

  for (int32_t size = 0; size < 3; ++size) {
    FXIcon* icon = browser->getItemIcon(place, size);
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_EQ(icon->getWidth(), 16 * (size + 1)) << size;
  }
  EXPECT_EQ(Text16(browser->getItemText(place)), u"Safehold");
  EXPECT_EQ(Text16(browser->getItemText(browser->getRootItem())), u"Safehold");

  // The free space (value 206) first, then the size (value 93), as size texts.
  const uint64_t size = uint64_t(kSafeholdSectors) * 512;
  const uint64_t free = DaProcessor::PlaceFreeSpace(*place->getPlace());
  EXPECT_GT(free, size / 2);
  EXPECT_LT(free, size);
  EXPECT_EQ(Text16(browser->getItemDescription(place)),
            u"Free: " + SizeText(free) + u" of " + SizeText(size));
  EXPECT_EQ(Text16(browser->getItemDescription(browser->getRootItem())),
            Text16(diskadmin::catalogue(FXVBackupPlaceBrowser::kRootDetails)));

  FXUnicodeString identifier;
  ASSERT_TRUE(backupPlaceIdentifier(*place->getPlace(), identifier));
  EXPECT_FALSE(identifier.empty());
  EXPECT_EQ(Text16(place->getPath()), Prefix() + Text16(identifier));
  EXPECT_EQ(Text16(browser->getRootItem()->getPath()), Prefix());
  EXPECT_EQ(Prefix().size(), 11u);

  // The root contains the place; a clone is the same place; the place lists nothing.
  EXPECT_EQ(browser->getRootItem()->relation(place), FXVBrowserItem::Contains);
  std::unique_ptr<FXVBrowserItem> copy(place->clone());
  EXPECT_TRUE(copy->equals(place));
  EXPECT_EQ(browser->createIterator(place, 1), nullptr);
}

TEST_F(PlaceBrowserTest, PathsNameTheRootOnlyWithThePrefixAndAtMostOneSeparator) {
  struct Case {
    std::u16string path;
    bool root;
  };
  const Case cases[] = {
      {Prefix(), true},
      {Prefix() + u"\\", true},
      {Prefix() + u"/", false},
      {Prefix() + u"x", false},
      {Prefix() + u"\\\\", false},
      {Prefix().substr(0, 10), false},
      {u"\\\\?\\?bplacf", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<FXVBrowserItem> found(browser->itemFromPath(browser->getRootItem(), Text(c.path)));
    EXPECT_EQ(found != nullptr, c.root) << std::string(c.path.begin(), c.path.end());
    if (found) {
      EXPECT_TRUE(found->equals(browser->getRootItem()));
    }
  }
  std::unique_ptr<FXVBrowserItem> place(browser->lookupChild(browser->getRootItem(), Text(u"")));
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(browser->itemFromPath(place.get(), Text(Prefix())), nullptr) << "only from the root";

  // The cursor form moves past the prefix and leaves the rest.
  const std::u16string longer = Prefix() + u"\\rest";
  const char16_t* cursor = longer.c_str();
  std::unique_ptr<FXVBrowserItem> root(browser->itemForPath(nullptr, &cursor));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(std::u16string(cursor), u"\\rest");
  const std::u16string other = u"C:\\";
  cursor = other.c_str();
  EXPECT_EQ(browser->itemForPath(nullptr, &cursor), nullptr);
  EXPECT_EQ(cursor, other.c_str());
}

TEST_F(PlaceBrowserTest, AKeyFindsItsPlaceAndAKeyNamingNoPlaceFindsNothing) {
  std::vector<std::unique_ptr<FXVBrowserItem>> places = Children();
  ASSERT_EQ(places.size(), 1u);
  const std::u16string identifier = Text16(places[0]->getPath()).substr(Prefix().size());
  const FXVBrowserItem* root = browser->getRootItem();

  std::unique_ptr<FXVBrowserItem> byKey(browser->itemFromName(root, Text(identifier)));
  ASSERT_NE(byKey, nullptr);
  EXPECT_TRUE(byKey->equals(places[0].get()));
  std::unique_ptr<FXVBrowserItem> byEmptyKey(browser->lookupChild(root, Text(u"")));
  ASSERT_NE(byEmptyKey, nullptr);
  EXPECT_TRUE(byEmptyKey->equals(places[0].get()));

  for (const std::u16string& key : {identifier + u"0", identifier.substr(1), std::u16string(u"x")})
    EXPECT_EQ(browser->lookupChild(root, Text(key)), nullptr);
  EXPECT_EQ(browser->lookupChild(places[0].get(), Text(identifier)), nullptr) << "not the root";
}

TEST_F(PlaceBrowserTest, PlacesSortBeforeOtherItemsAndTheIteratorKeepsThePlaceListAlive) {
  std::vector<std::unique_ptr<FXVBrowserItem>> places = Children();
  ASSERT_EQ(places.size(), 1u);
  const FXVBrowserItem* place = places[0].get();
  const FXVBrowserItem* root = browser->getRootItem();
  FXVBrowserItem other;
  struct Case {
    const FXVBrowserItem* a;
    const char16_t* textA;
    const FXVBrowserItem* b;
    const char16_t* textB;
    int32_t sign;
  };
  const Case cases[] = {
      {place, u"z", &other, u"a", -1},
      {&other, u"a", place, u"z", 1},
      {root, u"z", &other, u"a", -1},
      {&other, u"a", &other, u"b", -1},
      {place, u"b", root, u"a", 1},
  };
  for (const Case& c : cases) {
    const int32_t order =
        browser->compareItems(c.a, Text(c.textA), c.b, Text(c.textB));
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << Text16(Text(c.textA)).size();
  }

  // An iterator holds its own reference on the place list: it outlives the browser.
  FXVBrowserIterator* walk = browser->createIterator(nullptr, 1);
  ASSERT_NE(walk, nullptr);
  auto* places2 = dynamic_cast<FXVPlaceIterator*>(walk);
  ASSERT_NE(places2, nullptr);
  browser->Release();
  browser = nullptr;
  ASSERT_TRUE(walk->isValid());
  EXPECT_NE(walk->current(), nullptr);
  places2->previous();
  EXPECT_FALSE(walk->isValid());
  delete walk;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
