// The restore callback's lock answer, called directly: the application's answers pass unchanged,
// and the answer for the archive's own volume (which the lock dialog does not give today) becomes
// give up, telling the user first when the archive lies on a partition of a volume disk.

#include <gtest/gtest.h>

#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_texts.h"
#include "wizards/restore/restore_wizard_callback.h"
#include "wizards/tests/restorerun/run_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using Callback = FXVRestoreWizardCallback;

class RestoreCallbackTest : public restoreruntest::RunTest {};

TEST_F(RestoreCallbackTest, TheArchiveVolumeAnswerGivesUpAndOtherAnswersPass) {
  struct Case {
    int applicationAnswer;
    bool archiveOnVolume;
    int answer;
    bool tells;
  };
  const Case cases[] = {
      {Callback::ArchiveVolumeAnswer, true, Callback::GiveUpAnswer, true},
      {Callback::ArchiveVolumeAnswer, false, Callback::GiveUpAnswer, false},
      {5, true, 5, false},
      {6, true, 6, false},
      {4, true, 4, false},
      {1, true, 1, false},
  };
  watchEngine();
  Callback callback(&da(), &*wizard);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.applicationAnswer << (c.archiveOnVolume ? " on" : " off"));
    // The archive's folder as a partition of a volume disk, or as none.
    engine->answers[da_qry::kPartitionHandle] = c.archiveOnVolume ? 5 : 0;
    engine->answers[da_qry::kIsVolumeDisk] = c.archiveOnVolume ? 1 : 0;
    const size_t before = askedBoxes().size();
    EXPECT_EQ(callback.lockAnswer(c.applicationAnswer), c.answer);
    const std::vector<datest::AskedBox> boxes = boxesSince(before);
    ASSERT_EQ(boxes.size(), c.tells ? 1u : 0u);
    if (c.tells) {
      EXPECT_EQ(boxes[0].kind, 1u);
      EXPECT_EQ(boxes[0].text, datest::catalogueText(Callback::ArchiveOnVolumeText));
    }
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
