// The network listings' walks over the share browser's records while another listing adds to
// them, for ThreadSanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/scoped_mutex.h"
#include "mounting/network_iterators.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kWorkgroups = 2000;
constexpr int kLeastWalks = 20;

Processor::String WorkgroupName(int number) {
  char name[8];
  std::snprintf(name, sizeof name, "G%04d", number);
  return Processor::String(name);
}

// Adds a workgroup record the way a listing does: under the browser's lock.
void AddWorkgroup(SambaBrowser& browser, int number) {
  ScopedMutex records(browser.browserLock);
  browser.workgroups[WorkgroupName(number)].name = WorkgroupName(number);
}

// The names a walk over the workgroups lists; its end must be error 2.
std::vector<Processor::String> Walk(SambaBrowser& browser) {
  std::vector<Processor::String> names;
  WorkgroupIterator walk(browser, browser.workgroups);
  for (; walk.last_error == fe_none; walk.next()) names.emplace_back(walk.get_name());
  EXPECT_EQ(walk.last_error, fe_end_of_data);
  return names;
}

TEST(NetworkListingThreads, WalksSeeEveryEarlierRecordInOrderWhileRecordsAreAdded) {
  SambaBrowser browser;
  for (int number = 0; number < kWorkgroups; number += 2) AddWorkgroup(browser, number);
  std::atomic<bool> walking{false}, added{false};
  std::thread listing([&] {
    while (!walking) std::this_thread::yield();
    for (int number = 1; number < kWorkgroups; number += 2) AddWorkgroup(browser, number);
    added = true;
  });
  for (int walks = 0; walks < kLeastWalks || !added; ++walks) {
    walking = true;
    const std::vector<Processor::String> names = Walk(browser);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (int number = 0; number < kWorkgroups; number += 2)
      ASSERT_TRUE(std::binary_search(names.begin(), names.end(), WorkgroupName(number))) << number;
  }
  listing.join();
  EXPECT_EQ(Walk(browser).size(), size_t(kWorkgroups));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
