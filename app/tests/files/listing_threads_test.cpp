// The items a local folder's listing hands over: the listing's own objects, which share the
// folder's directory object, and which another thread may copy while this one uses the others.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/files/files_fixture.h"

namespace VELMORA_TEST_FILE {

using filestest::FilesTest;

const FXVFileBrowserItem* fileOf(const std::unique_ptr<FXVBrowserItem>& item) {
  return FXVFileBrowser::asFileItem(item.get());
}

TEST_F(FilesTest, ListedItemsGoOverWholeAndMayBeCopiedOnAnotherThread) {
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  std::vector<std::unique_ptr<FXVBrowserItem>> taken;
  std::vector<std::u16string> names;
  {
    std::unique_ptr<FXVBrowserIterator> it(browser->createIterator(browser->getRootItem(), 1));
    ASSERT_NE(it, nullptr);
    for (; it->isValid(); it->next()) {
      names.emplace_back(it->current()->getName().text());
      taken.emplace_back(it->takeCurrent());
    }
  }
  ASSERT_GE(taken.size(), 3u);
  for (size_t at = 0; at < taken.size(); ++at) {
    ASSERT_NE(fileOf(taken[at]), nullptr);
    EXPECT_EQ(std::u16string(taken[at]->getName().text()), names[at]);
    // Not copied: one directory object of the folder for the whole listing.
    EXPECT_EQ(fileOf(taken[at])->getParentDir(), fileOf(taken[0])->getParentDir());
  }

  // One thread copies an item while this one looks the others up again through the folder they
  // share, which notes each look-up's error in that object.
  const FXVBrowserItem* copied = taken.front().get();
  std::atomic<int> unequal{0};
  std::thread copier([&] {
    for (int round = 0; round < 200; ++round) {
      std::unique_ptr<FXVBrowserItem> copy(copied->clone());
      if (!copy->equals(copied)) ++unequal;
    }
  });
  for (int round = 0; round < 20; ++round)
    for (size_t at = 1; at < taken.size(); ++at) taken[at]->invalidate();
  copier.join();
  EXPECT_EQ(unequal.load(), 0);
  for (size_t at = 0; at < taken.size(); ++at)
    EXPECT_EQ(std::u16string(taken[at]->getName().text()), names[at]);
}

}  // namespace VELMORA_TEST_FILE
