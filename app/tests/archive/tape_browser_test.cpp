// The tape drive browser over the drive emulation: a system root with two drive nodes holding
// blank tapes, listed by the tape list through their INQUIRY answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/browsers/tape_browser.h"
#include "app/tests/archive/location_fixture.h"
#include "imaging/tape/tests/tape_scope.h"

namespace VELMORA_TEST_FILE {
namespace {

using locationtest::Text16;


FXUnicodeString Text(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

// An item that stands for the place ".." leads to from the drives.
class ParentItem : public FXVBrowserItem {
 public:
  int32_t relation(const FXVBrowserItem* other) const override {
    return dynamic_cast<const ParentItem*>(other) != nullptr ? Same : Unrelated;
  }
  FXVBrowserItem* clone() const override { return new ParentItem(*this); }
};

class TapeBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDrive("d1");
    app.startWithIcons();
    browser = new FXVTapeDriveBrowser(&app.application(), &parent);
  }
  void TearDown() override {
    browser->Release();
    app.stop();
  }

  void AddDrive(const std::string& name) {
    tape.MakeDirectory("/dev/tapes/" + name);
    tapeemu::CreateBlankTape(tape.Path("dev/tapes/" + name + "/mtn"), {});
  }

  // The drives under the root: their device paths, sorted.
  std::vector<std::u16string> Paths() {
    std::vector<std::u16string> paths;
    std::unique_ptr<FXVBrowserIterator> walk(browser->createIterator(nullptr, 1));
    if (!walk) return paths;
    for (; walk->isValid(); walk->next()) paths.push_back(Text16(walk->current()->getPath()));
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  vtest::TapeScope tape;
  ParentItem parent;
  locationtest::HeldApp app;
  FXVTapeDriveBrowser* browser = nullptr;
};

TEST_F(TapeBrowserTest, TwoDrivesWithTheirTextsPathsAndIconAndTheListIsTakenOnce) {
  const std::u16string first = u"/dev/tapes/d0/mtn";
  const std::u16string second = u"/dev/tapes/d1/mtn";
  EXPECT_EQ(Paths(), (std::vector<std::u16string>{first, second}));

  std::unique_ptr<FXVBrowserItem> drive(browser->lookupChild(browser->getRootItem(), Text(second)));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(Text16(browser->getItemText(drive.get())), u"VELMORA TAPE EMULATION tape drive");
  EXPECT_EQ(Text16(browser->getItemDescription(drive.get())), u"");
  for (int32_t size = 0; size < 3; ++size) {
    EXPECT_NE(browser->getItemIcon(drive.get(), size), nullptr) << size;
    EXPECT_NE(browser->getItemOpenIcon(browser->getRootItem(), size), nullptr) << size;
  }
  EXPECT_TRUE(browser->getRootItem()->isContainer());
  EXPECT_FALSE(drive->isContainer());
  EXPECT_EQ(browser->createIterator(drive.get(), 1), nullptr);

  // A drive plugged in after the first browse shows in a new browser only.
  AddDrive("d2");
  EXPECT_EQ(Paths().size(), 2u);
  FXVTapeDriveBrowser* fresh = new FXVTapeDriveBrowser(&app.application(), &parent);
  std::unique_ptr<FXVBrowserIterator> walk(fresh->createIterator(nullptr, 1));
  size_t count = 0;
  for (; walk && walk->isValid(); walk->next()) ++count;
  EXPECT_EQ(count, 3u);
  walk.reset();
  fresh->Release();
}

TEST_F(TapeBrowserTest, PathsLeadUpAndDownAndKeysFindTheirOwnDrive) {
  const FXVBrowserItem* root = browser->getRootItem();
  std::unique_ptr<FXVBrowserItem> up(browser->itemFromPath(root, Text(u"..")));
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->equals(&parent));
  std::unique_ptr<FXVBrowserItem> here(browser->itemFromPath(root, Text(u".")));
  ASSERT_NE(here, nullptr);
  EXPECT_TRUE(here->equals(root));

  for (const std::u16string path : {u"/dev/tapes/d0/mtn", u"/dev/tapes/d1/mtn"}) {
    std::unique_ptr<FXVBrowserItem> drive(browser->itemFromPath(root, Text(path)));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(Text16(drive->getPath()), path);
    const auto* device = dynamic_cast<const FXVTapeDevice*>(drive.get());
    ASSERT_NE(device, nullptr);
    std::unique_ptr<FXVBrowserItem> found(findTapeDeviceItem(browser, *device->getParams()));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->equals(drive.get()));

    std::unique_ptr<FXVBrowserItem> self(browser->itemFromPath(drive.get(), Text(u".")));
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->equals(drive.get()));
    std::unique_ptr<FXVBrowserItem> toRoot(browser->itemFromPath(drive.get(), Text(u"..")));
    ASSERT_NE(toRoot, nullptr);
    EXPECT_TRUE(toRoot->equals(root));
    EXPECT_EQ(browser->itemFromPath(drive.get(), Text(path)), nullptr);
    EXPECT_EQ(root->relation(drive.get()), FXVBrowserItem::Contains);
  }
  std::unique_ptr<FXVBrowserItem> first(browser->lookupChild(root, Text(u"/dev/tapes/d0/mtn")));
  std::unique_ptr<FXVBrowserItem> second(browser->lookupChild(root, Text(u"/dev/tapes/d1/mtn")));
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->equals(second.get()));

  EXPECT_EQ(browser->lookupChild(root, Text(u"/dev/tapes/d9/mtn")), nullptr);
  EXPECT_EQ(browser->lookupChild(root, Text(u"/dev/tapes/d0")), nullptr);
  backupmedia::RecorderInfo missing{};
  std::string("/dev/tapes/d7/mtn").copy(missing.device.data(), missing.device.size() - 1);
  EXPECT_EQ(findTapeDeviceItem(browser, missing), nullptr);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
