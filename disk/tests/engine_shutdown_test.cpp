// The engine's shutdown with operations still queued, as a Cancel or an exit leaves them.

#include <gtest/gtest.h>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/fs_record.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr char kSourceTable[] = "label: dos\nstart=1008, size=2016, type=83\n";
constexpr uint32_t kSourceSize = 2016;

class EngineShutdownTest : public dtest::ApplyTest {
 protected:
  // A disk whose one partition has the record the file-system scan leaves.
  stddisk* SourceDisk() {
    stddisk* disk = Disk(kSourceTable, 16128);
    if (disk) {
      EXPECT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
    }
    return disk;
  }
  // The screens' copy of the disk's first partition into a primary of its size on the target.
  static void JournalCopy(stddisk* source, stddisk* target) {
    da_command(142, 0);
    da_command(55, reinterpret_cast<intptr_t>(u"MARK"));
    da_command(42, source->handle);
    da_command(41, 1);
    da_command(10, 0);
    da_command(74, target->handle);
    da_command(91, 1);
    da_command(93, kSourceSize);
    da_command(15, 0);
    da_command(142, 1);
    EXPECT_EQ(da_engine.last_error, 0);
  }
};

// Copies onto the source's own disk and onto another, with the views rebuilt or not: the
// shutdown lets go of everything without touching what it already freed.
TEST_F(EngineShutdownTest, QueuedCopiesGoWithTheEngine) {
  for (bool rebuild : {false, true}) {
    for (bool otherDisk : {false, true}) {
      SCOPED_TRACE(testing::Message() << "rebuild " << rebuild << ", other disk " << otherDisk);
      if (!da_is_initialized()) SetUp();
      stddisk* source = SourceDisk();
      ASSERT_TRUE(source);
      stddisk* target = otherDisk ? Disk("label: dos\n", 16128) : source;
      ASSERT_TRUE(target);
      JournalCopy(source, target);
      JournalCopy(source, target);
      ASSERT_NE(da_engine.journal_first, nullptr);
      if (rebuild) da_set_undo_position(false, false, 0);
      da_shutdown();
      EXPECT_FALSE(da_is_initialized());
      EXPECT_EQ(first_fs_record(), nullptr);
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
