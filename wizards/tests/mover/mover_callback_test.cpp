// The mover callback's answers on the GUI thread: the wizard's own disk-error texts on its source
// and target disks, the application's question for any other disk, the lock answer, and the
// error reports that record a power-off or only the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "disk/da_ids.h"
#include "diskadmin/da_texts.h"
#include "graphics/testing/command_recorder.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr int kSource = 0x200;
constexpr int kTarget = 0x210;
constexpr int kThird = 0x220;

class CallbackTest : public movertest::MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    engine.disk_numbers[kThird] = 3;
    grtest::ClearRecordedCommands();
    made = std::make_unique<FXVMoverCallback>(&da());
  }
  void TearDown() override {
    made.reset();
    MoverTest::TearDown();
  }
  std::unique_ptr<FXVMoverCallback> made;
};

std::u16string wizardText(int slot, int disk, int sector) {
  return datest::text(diskadmin::pattern(slot, {disk, sector}));
}

TEST_F(CallbackTest, DiskErrorsOnTheWizardsDisks) {
  struct Case {
    const char* what;
    bool active;
    int disk;
    int ioKind;
    uint32_t pressed;
    int answer;
    int slot;  // 0: the application's own question
  };
  const Case cases[] = {
      {"read on the source", true, kSource, 2, 0x40, 5, 787},
      {"write on the target", true, kTarget, 3, 0x80, 2, 778},
      {"skip all on the target", true, kTarget, 3, 0x100, 3, 778},
      {"closed", true, kSource, 2, 0x2, 1, 787},
      {"write on the source", true, kSource, 3, 0x40, 5, 0},
      {"read on the target", true, kTarget, 2, 0x40, 5, 0},
      {"a third disk", true, kThird, 2, 0x80, 2, 0},
      {"before the commit", false, kSource, 2, 0x40, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FXVMoverCallback& callback = *made;
    callback.active = c.active ? 1 : 0;
    callback.sourceDisk = kSource;
    callback.targetDisk = kTarget;
    answerBox = [&](const datest::AskedBox&) { return c.pressed; };
    EXPECT_EQ(callback.OnSectorError(c.disk, c.ioKind, 4711, 0), c.answer);
    const datest::AskedBox box = askedBoxes().back();
    EXPECT_EQ(box.kind, 1u);
    EXPECT_EQ(box.buttons, 0x1C2u);
    if (c.slot != 0) {
      // {0} is the engine's handle, not the disk's number.
      EXPECT_EQ(box.text, wizardText(c.slot, c.disk, 4711));
    } else {
      EXPECT_NE(box.text, wizardText(787, c.disk, 4711));
      EXPECT_NE(box.text, wizardText(778, c.disk, 4711));
    }
  }
}

TEST_F(CallbackTest, ErrorReports) {
  struct Case {
    const char* what;
    bool active;
    int kind;
    bool powerOff;
    int32_t lastCode;
  };
  const Case cases[] = {
      {"kind 24 while committing", true, 24, false, 0},
      {"another kind while committing", true, 7, true, 41},
      {"before the commit", false, 7, false, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FXVMoverCallback fresh(&da());
    if (c.active) fresh.activate(kSource, kTarget);
    take();
    const size_t boxesBefore = askedBoxes().size();
    fresh.OnOperationError(kTarget, 0x300, c.kind, 41, reinterpret_cast<intptr_t>("bad sector"), 0);
    EXPECT_EQ(fresh.lastErrorCode.load(), c.lastCode);
    EXPECT_EQ(fresh.powerOffPending(), c.powerOff);
    const std::vector<movertest::Sent> sent = take();
    const bool cancelled =
        std::find(sent.begin(), sent.end(), movertest::Sent(da_cmd::kCancel, 1)) != sent.end();
    EXPECT_EQ(cancelled, c.powerOff);
    // Nothing is shown and nothing halts while the commit is still running.
    EXPECT_EQ(askedBoxes().size(), boxesBefore);
    EXPECT_TRUE(grtest::RecordedCommands().empty());
    EXPECT_EQ(fresh.powerOffAfterCommit(), c.powerOff);
    EXPECT_EQ(grtest::RecordedCommands().size(), c.powerOff ? 1u : 0u);
    EXPECT_EQ(askedBoxes().size(), boxesBefore + (c.powerOff ? 1u : 0u));
    grtest::ClearRecordedCommands();
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
