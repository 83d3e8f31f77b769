#include "widgets/tests/operation/commit_fixture.h"

#include "toolkit/windows/dialog_box.h"

namespace optest {

void CommitTest::SetUp() {
  ApplyTest::SetUp();
  if (IsSkipped()) return;
  disk = Disk("label: dos\n", DiskSectors);
  ASSERT_NE(disk, nullptr);
  app.start();
}

void CommitTest::TearDown() {
  if (ownedDialog != nullptr) {
    ownedDialog->destroy();
    delete ownedDialog;
  }
  if (!IsSkipped()) app.stop();
  ApplyTest::TearDown();
}

}  // namespace optest
