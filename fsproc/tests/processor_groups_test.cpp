// The group registrars fill the factory, and the engine's first start registers the raw-sector
// processor through the slot they leave it.
#include <gtest/gtest.h>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/fs_kind.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/generic/processor_groups.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace resizer;

bool Registered(uint32_t type) {
  try {
    return CreateFSProcessor(type) != nullptr;
  } catch (const Error&) {
    return false;
  }
}

TEST(ProcessorGroupsTest, GroupsFillTheirSlotsAndTheEngineAddsTheRawProcessor) {
  for (uint32_t type = 0; type < kFsTypeCount; ++type) SetFSProcessorCreator(type, nullptr);
  resize_enabled = 0;

  RegisterNoResizeFSProcessors();
  EXPECT_TRUE(Registered(kFsJfs));
  EXPECT_TRUE(Registered(kFsXfs));
  EXPECT_FALSE(Registered(kFsNtfs));
  EXPECT_EQ(fs_kind_from_part_type(0x07), 0);

  RegisterFSProcessors();
  for (uint32_t type :
       {kFsReiserFs, kFsExt3, kFsExt2, kFsNtfs, kFsHpfs, kFsFat16, kFsFat32, kFsLinuxSwap})
    EXPECT_TRUE(Registered(type)) << type;
  // The type-byte rules of the file-system kinds follow the resizing processors.
  EXPECT_EQ(fs_kind_from_part_type(0x07), 6);
  EXPECT_TRUE(part_type_matches_fs_kind(9, 0x0C));
  EXPECT_FALSE(Registered(kFsNone));

  da_init(kInitNoLocalComputer);
  EXPECT_TRUE(Registered(kFsNone));
  da_shutdown();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
