// The named ids against the engine's dispatch tables: every named id has a row, every row a name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_query.h"

namespace VELMORA_TEST_FILE {

namespace {

template <size_t N>
std::set<int> ids_of(const da_id_name (&names)[N]) {
  std::set<int> ids;
  for (const da_id_name& row : names) EXPECT_TRUE(ids.insert(row.id).second) << row.name;
  return ids;
}

template <size_t N>
void expect_unique_names(const da_id_name (&names)[N]) {
  std::set<std::string> seen;
  for (const da_id_name& row : names) EXPECT_TRUE(seen.insert(row.name).second) << row.name;
}

TEST(DaIds, EveryCommandRowHasANameAndEveryNameARow) {
  std::set<int> named = ids_of(kDaCommandNames);
  expect_unique_names(kDaCommandNames);
  for (int code = -1; code <= 200; ++code)
    EXPECT_EQ(da_command_known(code), named.count(code) == 1) << "command " << code;
}

TEST(DaIds, EveryQueryRowHasANameAndEveryNameARow) {
  std::set<int> named = ids_of(kDaQueryNames);
  expect_unique_names(kDaQueryNames);
  for (int id = -1; id <= kLastQueryId + 20; ++id)
    EXPECT_EQ(da_query_known(id), named.count(id) == 1) << "query " << id;
}

TEST(DaIds, TheGapsOfTheCommandRangeAreNoCommands) {
  for (int code : {0, 1, 21, 31, 32, 33, 58, 69, 71, 95, 96, 97, 110, 121, 139, 145})
    EXPECT_FALSE(da_command_known(code)) << code;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
