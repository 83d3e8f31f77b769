#pragma once
// The program's application on the headless screen over the scripted engine, with its resources
// packed as the program packs them: an application whose commit bodies and start-up thread the
// tests replace and whose busy state they can read, a recorder of the message boxes it asks for,
// and the program's run driven from inside its loop. GUI thread unless a test says otherwise.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program/shell_window.h"
#include "app/program/stowline_app.h"
#include "appframe/tests/app_fixture.h"
#include "graphics/testing/memory_screen.h"
#include "operations/tests/scripted_engine.h"

namespace programtest {

class TestStowlineApp : public StowlineApp {
 public:
  // What a commit body saw when it ran.
  struct Seen {
    uint32_t request = 0;
    bool onGuiThread = false;
    int32_t busyLevel = 0;
    uint32_t progressFlags = 0;
    std::thread::id thread;
  };

  explicit TestStowlineApp(std::string settingsFile) : settingsFile(std::move(settingsFile)) {}
  FXRegistry* createRegistry() override;
  void startStartupThread() override { ++startupThreads; }
  bool commitBody(uint32_t request) override;
  bool afterCommitBody() override;

  void setCommitState(int32_t state) { commitState = state; }
  void clearProgressFlags() { progressFlags_ = 0; }
  uint32_t progressFlags() const { return progressFlags_; }
  int32_t busyLevel() const { return busyCount_; }

  std::string settingsFile;
  // The engine's own commit runs instead of the recording one.
  bool realBodies = false;
  bool bodyAnswer = true;
  int startupThreads = 0;
  std::vector<Seen> commitBodies;
  std::vector<Seen> afterCommitBodies;

 private:
  Seen look(uint32_t request);
};

// Runs `action` for each chore that reaches it; the chore comes back while it answers false.
class Actor : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override { return action() ? 1 : 0; }
  std::function<bool()> action;
};

class ProgramTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual const grtest::HeadlessMode& screenMode() const;

  TestStowlineApp& program() { return *stowline; }
  // Init and create, as main does before run.
  void start();
  // Runs the program's loop; `inLoop` runs once its main window stands shown in its loop, then the
  // exit verb ends it. Answers run's result.
  int32_t runProgram(const std::function<void(FXVSBShellWindow&)>& inLoop);
  void turn();

 public:
  // The engine's notice switch (command 128) as sent so far: 0 held, 1 on.
  std::vector<intptr_t> noticeSwitches();

  DaProcessor::testing::ScriptedEngine engine;
  // The texts of the message boxes asked for; onBox runs inside each.
  std::vector<std::u16string> boxes;
  std::function<void()> onBox;
  // For each splash window made: whether the main window did not exist yet.
  std::vector<bool> splashesBeforeWindow;
  std::optional<TestStowlineApp> stowline;
};

// The screens the goldens are taken on: the window's whole default size fits.
inline constexpr grtest::HeadlessMode kScreen32{"800x600x32", 800, 600, 32};
inline constexpr grtest::HeadlessMode kScreen8{"800x600x8", 800, 600, 8};

}  // namespace programtest
