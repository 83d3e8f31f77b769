// Handles of one shared record copied, changed and released on several threads at once: the
// counts must stay exact, and each thread's changes must stay its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/tests/string_test_support.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

using Probe = FXUnicodeStringProbe;

constexpr int kThreads = 6;
constexpr int kRounds = 1000;

TEST(UnicodeStringThreadsTest, SharedRecordsSurviveCopiesAndReleasesOnManyThreads) {
  const FXUnicodeString shared = fxtest::text("shared text");
  const FXUnicodeString empty;
  // Counted while the process may still have one thread (plain arithmetic), released by the
  // threads (atomic): the count must come out exact all the same.
  std::vector<FXUnicodeString> madeBefore(kThreads, shared);
  std::vector<std::thread> threads;
  std::vector<int> mismatches(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t, first = std::move(madeBefore[size_t(t)])]() mutable {
      first = FXUnicodeString();
      std::vector<FXUnicodeString> held;
      for (int round = 0; round < kRounds; ++round) {
        held.push_back(shared);
        held.push_back(empty);
        FXUnicodeString changed(shared);
        changed.appendChar(char16_t(u'a' + t));
        if (changed.length() != shared.length() + 1 || changed.charAt(11) != u'a' + t)
          ++mismatches[t];
        FXUnicodeString assigned;
        assigned = held.back();
        assigned = changed;
        if (held.size() > 64) held.erase(held.begin(), held.begin() + 32);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  EXPECT_EQ(Probe::count(shared), 1);
  EXPECT_EQ(fxtest::utf8(shared), "shared text");
  EXPECT_EQ(Probe::record(empty), Probe::emptyRecord());
}

TEST(UnicodeStringThreadsTest, LastReleaseOnAnyThreadFreesTheRecord) {
  // Each round hands copies of a fresh record to threads that drop them at the same moment, in
  // any order; whichever drops last frees it (the leak check and ThreadSanitizer watch the rest).
  for (int round = 0; round < 30; ++round) {
    FXUnicodeString original = FXUnicodeString::fromUtf16(u"round text");
    std::vector<FXUnicodeString> copies(kThreads, original);
    original = FXUnicodeString();
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&ready, copy = std::move(copies[size_t(t)])]() mutable {
        FXUnicodeString local(copy);
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        copy = FXUnicodeString();
        local.detach(0);
        local = FXUnicodeString();
      });
    for (std::thread& thread : threads) thread.join();
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
