// The clone's per-partition record reads the engine's current object once.

#include <gtest/gtest.h>

#include <memory>

#include "wizards/mover/resize_partition_info.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

class RecordTest : public movertest::MoverTest {};

TEST_F(RecordTest, LoadsTheCurrentObject) {
  struct Case {
    const char* what;
    intptr_t isPartition;
    intptr_t isPrimary;
    intptr_t isFree;
    int32_t kind;
    intptr_t partition;
  };
  const Case cases[] = {
      {"primary", 1, 1, 0, FXVDaBrowserItem::KindPrimary, 0x300},
      {"logical", 1, 0, 0, FXVDaBrowserItem::KindLogical, 0x300},
      {"free region", 0, 0, 1, FXVDaBrowserItem::KindUnallocated, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.queries[36] = 0x100;
    engine.queries[42] = 0x210;
    engine.queries[231] = c.isPartition;
    engine.queries[51] = 0x300;
    engine.queries[91] = c.isPrimary;
    engine.queries[227] = c.isFree;
    engine.queries[76] = 2048;
    engine.queries[93] = 409600;
    engine.queries[66] = 77;
    ResizePartitionInfo record;
    record.fixed = 1;
    record.load();
    EXPECT_EQ(record.computer, 0x100);
    EXPECT_EQ(record.disk, 0x210);
    EXPECT_EQ(record.partition, c.partition);
    EXPECT_EQ(record.getKind(), c.kind);
    EXPECT_EQ(record.startSector, 2048u);
    EXPECT_EQ(record.sourceSize, record.sizeSectors);
    EXPECT_EQ(record.fixed, 0);
    EXPECT_EQ(record.sourceRef, 77);
    EXPECT_TRUE(record.isLoaded());
    // Loaded once: a changed engine leaves the record as it is.
    engine.queries[66] = 5;
    record.load();
    EXPECT_EQ(record.sourceRef, 77);
    std::unique_ptr<FXVBrowserItem> copy(record.clone());
    EXPECT_EQ(dynamic_cast<ResizePartitionInfo*>(copy.get())->sourceRef, 77);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
