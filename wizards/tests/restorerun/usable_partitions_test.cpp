// The backup source page's test whether a disk's partitions are all chosen, over the local disks
// of the restore fixture: each partition counts unless it is a safehold; free regions never do.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "wizards/restore/usable_partitions.h"
#include "wizards/tests/restore/restore_fixture.h"
#include "wizards/tests/restorerun/run_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

class UsablePartitionsTest : public restoreruntest::RunTest {};

TEST_F(UsablePartitionsTest, EveryPartitionButASafeholdMustBeChecked) {
  using restoretest::kExtStart;
  using restoretest::kFatStart;
  struct Case {
    const char* what;
    int disk;
    std::vector<uint32_t> checked;
    bool chosen;
  };
  const Case cases[] = {
      {"nothing checked", 1, {}, false},
      {"one of two partitions", 1, {kFatStart}, false},
      {"the other one of two", 1, {kExtStart}, false},
      {"both partitions", 1, {kFatStart, kExtStart}, true},
      {"the data partition beside a safehold", 3, {2048}, true},
      {"only the safehold", 3, {restoretest::kSafeholdStart}, false},
      {"the partition before free space", 2, {2048}, true},
  };
  FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    browser->clearItemState(FXVBrowser::SetChecked, false);
    for (uint32_t start : c.checked) {
      std::unique_ptr<FXVBrowserItem> entry = entryAt(c.disk, start);
      ASSERT_NE(entry, nullptr) << start;
      browser->setItemState(FXVBrowser::SetChecked, entry.get(), true, false);
    }
    std::unique_ptr<FXVBrowserItem> disk = diskItem(c.disk);
    EXPECT_EQ(allUsablePartitionsChosen(browser, disk.get()), c.chosen);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
