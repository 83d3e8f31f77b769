// The checks of log restart pages and the reset of their "NTFS" clients, on crafted pages.
#include "fsdrivers/ntfs/ntfs_restart_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "fsdrivers/tests/ntfs_log_pages.h"

namespace VELMORA_TEST_FILE {

namespace {

namespace restart = ntfs::restart;
using vtest::LogClient;
using vtest::RestartPage;
using vtest::RestartPageLayout;

bool Usable(RestartPage& page, uint64_t position = 0) {
  return restart::HeaderValid(page.bytes(), position) && restart::AreaValid(page.bytes()) &&
         restart::ClientListsValid(page.bytes());
}

TEST(NtfsRestartPage, CraftedPagesPassAtTheirPlaces) {
  RestartPage page;
  EXPECT_TRUE(Usable(page, 0));
  EXPECT_TRUE(Usable(page, 4096));
  EXPECT_FALSE(restart::HeaderValid(page.bytes(), 8192)) << "8192 on 4096-byte pages";
  RestartPage plain({.major = 1, .minor = 0});
  EXPECT_TRUE(Usable(plain));
  EXPECT_EQ(restart::ClientArray(plain.bytes()), plain.area() + 0x28u);
  RestartPage checked({.magic = restart::kChkd, .system_page = 512, .log_page = 512});
  EXPECT_TRUE(Usable(checked));
}

TEST(NtfsRestartPage, SpoiledFieldsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(RestartPage&)> spoil;
  };
  const Case cases[] = {
      {"restart area offset 488", [](RestartPage& p) { p.Put16(0x18, 488); }},
      {"restart area offset not a multiple of 8", [](RestartPage& p) { p.Put16(0x18, 0x34); }},
      {"major version 2", [](RestartPage& p) { p.Put16(0x1C, 2); }},
      {"system page size not a power of two", [](RestartPage& p) { p.Put16(0x10, 0x0C00); }},
      {"log page size 256", [](RestartPage& p) { p.Put16(0x14, 256); }},
      {"magic RCRD", [](RestartPage& p) { p.Put16(0x00, 0x4352); }},
      {"in-use list past the clients", [](RestartPage& p) { p.Put16(p.area() + 0x0C, 1); }},
      {"free list past the clients", [](RestartPage& p) { p.Put16(p.area() + 0x0A, 5); }},
      {"sequence number bits off by one", [](RestartPage& p) { p.Put16(p.area() + 0x10, 45); }},
      {"clients past the restart area length",
       [](RestartPage& p) { p.Put16(p.area() + 0x14, 0x40); }},
      {"client array misaligned", [](RestartPage& p) { p.Put16(p.area() + 0x16, 0x34); }},
      {"first in-use client with a previous one",
       [](RestartPage& p) { p.Put16(p.ClientAt(0) + 0x10, 0); }},
      {"in-use list looping", [](RestartPage& p) { p.Put16(p.ClientAt(0) + 0x12, 0); }},
  };
  for (const Case& c : cases) {
    RestartPage page;
    c.spoil(page);
    EXPECT_FALSE(Usable(page)) << c.what;
  }
}

TEST(NtfsRestartPage, ResetMovesTheEarliestLsnAndClearsOnlyNtfsClients) {
  struct Case {
    const char* what;
    LogClient client;
    bool changed;
    uint64_t current;
  };
  const Case cases[] = {
      {"both LSNs set", {0x500, 0x300}, true, 0x300},
      {"one LSN 0", {0, 0x700}, true, 0x1000},
      {"both 0", {0, 0}, false, 0x1000},
      {"another client", {0x500, 0x300, u"DTFS"}, false, 0x1000},
  };
  for (const Case& c : cases) {
    RestartPage page({.clients = {c.client}});
    EXPECT_EQ(restart::ResetClients(page.bytes()), c.changed) << c.what;
    EXPECT_EQ(page.Get64(page.area()), c.current) << c.what;
    const bool cleared = c.changed || (c.client.oldest_lsn == 0 && c.client.restart_lsn == 0);
    EXPECT_EQ(page.Get64(page.ClientAt(0)) == 0 && page.Get64(page.ClientAt(0) + 8) == 0, cleared)
        << c.what;
  }
  RestartPage two({.clients = {{0x900, 0x800, u"XXXX"}, {0x500, 0x600}}});
  EXPECT_TRUE(restart::ResetClients(two.bytes()));
  EXPECT_EQ(two.Get64(two.area()), 0x500u);
  EXPECT_EQ(two.Get64(two.ClientAt(0)), 0x900u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
