#include "widgets/tests/operation/commit_fixture.h"

#include "core/commit.h"
#include "core/progress_record.h"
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

ProgressFeed::Changes ProgressFeed::read(Processor::Commit& commit) {
  using namespace Processor;
  ProgressRecord record;
  record.flags = kProgressStepText | kProgressOverallDone | kProgressOverallTotal |
                 kProgressChangedOnly;
  record.revision = revision;
  commit.Read(record);
  revision = record.revision;
  Changes changes;
  if (record.flags & kProgressStepText)
    changes.text = FXUnicodeString::fromUtf16N(record.stepText.getBuffer(), record.stepText.length());
  if (record.flags & kProgressOverallDone) overallDone = record.overallDone;
  if (record.flags & kProgressOverallTotal) overallTotal = record.overallTotal;
  if ((record.flags & (kProgressOverallDone | kProgressOverallTotal)) && overallTotal > 0)
    changes.percent = uint32_t(uint64_t(overallDone) * 100 / overallTotal);
  return changes;
}

}  // namespace optest
