// A disk of 2^32 sectors or more cannot be the target of a whole-disk restore: building onto it
// from the worker thread tells the user on the GUI thread and queues nothing.

#include <gtest/gtest.h>

#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/windows/root_window.h"
#include "wizards/restore/whole_disk_layout.h"
#include "wizards/tests/restorelayout/layout_engine.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr intptr_t kSource = 0x100;
constexpr intptr_t kTarget = 0x200;

class HugeTargetTest : public datest::DaAppTest {
 protected:
  layouttest::LayoutEngine engine;
};

TEST_F(HugeTargetTest, BuildingOntoAHugeDiskTellsTheUserFromTheWorker) {
  layouttest::ModelDisk source;
  source.handle = kSource;
  source.lastSector = 60000;
  source.partitions = {{kSource + 1, 50000, 0x83, 4, true, 1, 0xFFFFFFFF, true}};
  layouttest::ModelDisk target;
  target.handle = kTarget;
  target.lastSector = restorelayout::HugeDiskLastSector;
  engine.disks = {source, target};
  for (bool resize : {true, false}) {
    SCOPED_TRACE(resize ? "laid out" : "as it is");
    const size_t boxesBefore = askedBoxes().size();
    engine.ClearCommands();
    restorelayout::WholeDiskLayout layout(da().getRootWindow());
    bool fits = true;
    bool built = true;
    onWorker([&] {
      fits = layout.diskFits(kSource, kTarget, resize);
      built = layout.buildDiskCopy(kSource, kTarget, resize);
    });
    EXPECT_FALSE(fits);
    EXPECT_FALSE(built);
    const std::vector<datest::AskedBox> boxes = askedBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back().kind, 1u);
    EXPECT_EQ(boxes.back().text, datest::catalogueText(restorelayout::HugeDiskText));
    for (const auto& sent : engine.Commands()) {
      EXPECT_NE(sent.first, da_cmd::kEraseDisk);
      EXPECT_NE(sent.first, da_cmd::kCloneDisk);
      EXPECT_NE(sent.first, da_cmd::kStepMark);
    }
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
