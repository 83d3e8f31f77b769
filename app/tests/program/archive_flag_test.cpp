// The program's answer to an archive question the user refuses: the reader is told to give up and
// the application's archive-event flag tells the wizards that the stop was the user's.

#include <gtest/gtest.h>

#include "app/bridge/archive_callback.h"
#include "app/tests/program/program_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

class ArchiveFlagTest : public programtest::ProgramTest {};

TEST_F(ArchiveFlagTest, ARefusedQuestionGivesUpAndRaisesTheFlag) {
  start();
  std::unique_ptr<StowlineArchiveCallBack> callback = createArchiveCallBack(&program());
  program().setArchiveEventFlag(false);
  int asked = 0;
  onBox = [&] { ++asked; };
  EXPECT_EQ(callback->Ask(2, 13), StowlineArchiveCallBack::GiveUp) << "the box closed";
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(program().getArchiveEventFlag());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
