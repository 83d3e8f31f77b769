#pragma once
// The disk-administration application on the headless screen over the scripted engine: the
// application base's fixture with its application replaced by a backup application whose
// dialogs, busy count and answers the tests can see, and a recording message-box maker that
// answers from a script. GUI thread, except where a test says otherwise.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/pending_dialogs.h"
#include "graphics/testing/memory_screen.h"
#include "operations/tests/scripted_engine.h"

namespace datest {

// The application's pending dialog, remembering the texts it was given.
class RecordingPendingDialog : public FXVBackupPendingDialog {
  FX_CLASS(RecordingPendingDialog)

 public:
  RecordingPendingDialog() = default;
  using FXVBackupPendingDialog::FXVBackupPendingDialog;
  int32_t onCmdRecordText(FXObject* sender, uint32_t selector, void* data);
  std::vector<std::u16string> texts;
};

class TestDaApp : public FXVBackupApp {
 public:
  explicit TestDaApp(std::string settingsFile);
  FXRegistry* createRegistry() override;
  // No start-up text and no disk check unless a test asks: the scripted engine has no disks.
  uint32_t engineStartFlags() override { return startFlags; }
  uint32_t backupStepDuration() override { return stepDuration; }
  int32_t lockDialogMode() override { return lockMode; }
  // The rescan answers from the script and notes whether a commit's worker was replaying.
  uint32_t isLocked() override;
  FXVDaPendingDialog* createPendingDialog() override;
  void onOperationStep(int32_t code) override;
  void startDiskEngine() override;
  void closePendingDialog() override;

  int32_t busyLevel() const { return busyCount_; }

  struct DialogState {
    uint32_t stepTotal = 0;
    uint32_t stepPosition = 0;
    uint32_t overallTotal = 0;
    uint32_t overallPosition = 0;
    bool cancelEnabled = true;
  };

  std::string settingsFile;
  // The texts of the last pending dialog, kept after it closed.
  std::vector<std::u16string> dialogTexts;
  // Off when the test owns the engine's start.
  bool startsEngine = true;
  // Runs before each operation step is shown.
  std::function<void(int32_t code)> beforeStep;
  bool refuseDialog = false;
  uint32_t stepDuration = 0;
  uint32_t startFlags = 0x200;
  int32_t lockMode = 0;
  uint32_t rescanMask = 0;
  int rescans = 0;
  int rescansDuringCommit = 0;
  int dialogsMade = 0;
  // The dialog's state after the last operation step, and after the last step of each code.
  DialogState afterStep;
  std::map<int32_t, DialogState> afterStepOf;
};

// One message box the application asked for.
struct AskedBox {
  uint32_t kind = 0;
  std::u16string text;
  uint32_t buttons = 0;
  std::u16string key;
};

// The application over whatever engine is installed.
class DaAppTest : public apptest::AppTest {
 public:
  void SetUp() override;
  void TearDown() override;
  void TestBody() override {}

  // The screen the application opens on.
  virtual const grtest::HeadlessMode& screenMode() const { return grtest::kHeadless8; }
  TestDaApp& da() { return *daApp; }
  std::vector<AskedBox> askedBoxes();
  // Runs body on a worker while this thread dispatches, as a commit does.
  void onWorker(std::function<void()> body);

  // Whether the application starts the engine when it is created (the test's engine is started).
  bool appStartsEngine = true;
  // The answer of the next boxes; 2 (closed) when unset.
  std::function<uint32_t(const AskedBox&)> answerBox;

 private:
  std::optional<TestDaApp> daApp;
  std::mutex boxesLock;
  std::vector<AskedBox> boxes;
};

// The application over the scripted engine, installed for the fixture's life.
class DaTest : public DaAppTest {
 protected:
  DaProcessor::testing::ScriptedEngine engine;
};

// Journals a primary of the file-system kind at start, size sectors long (0: the largest), on the
// engine's disk, as the create screen does: each command on a worker (runEngineCommand), since the
// engine may ask its callback, which takes the GUI lock that the GUI thread holds.
void queuePrimary(TestDaApp& app, intptr_t disk, uint32_t start, uint32_t size, int32_t fsKind);

std::u16string text(const FXUnicodeString& value);
// The catalogue text of the slot.
std::u16string catalogueText(int slot);

}  // namespace datest
