#include "app/tests/program/program_fixture.h"

#include <filesystem>
#include <system_error>

#include "appframe/message_box_params.h"
#include "appframe/velmora_registry.h"
#include "files/resource_store.h"
#include "graphics/event_wait.h"
#include "toolkit/tests/open_display.h"

namespace programtest {
namespace {

// The settings in the test's folder, never beside the working directory.
class SettingsInFolder : public FXVRegistry {
 public:
  SettingsInFolder(const FXUnicodeString& application, const FXUnicodeString& vendor,
                   std::string path)
      : FXVRegistry(application, vendor), path(std::move(path)) {}
  FXUnicodeString fileName() const override {
    return FXUnicodeString::fromCodepageN(path.data(), int32_t(path.size()), "UTF-8");
  }
  std::string path;
};

constexpr uint32_t kActorChore = 1;
constexpr int kNoticeSwitch = 128;

// The test program's own path: its archive beside it holds what the program packs.
std::u16string ownPath() {
  std::error_code error;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return std::u16string(path.begin(), path.end());
}

}  // namespace

FXRegistry* TestStowlineApp::createRegistry() {
  return new SettingsInFolder(getAppName(), getVendorName(), settingsFile);
}

TestStowlineApp::Seen TestStowlineApp::look(uint32_t request) {
  struct Look {
    TestStowlineApp* application;
    Seen seen;
  } look{this, {request, isGuiThread(), 0, 0, std::this_thread::get_id()}};
  callOnGuiThread(
      [](void* raw) -> int32_t {
        auto& look = *static_cast<Look*>(raw);
        look.seen.busyLevel = look.application->busyCount_;
        look.seen.progressFlags = look.application->progressFlags_;
        return 1;
      },
      &look);
  return look.seen;
}

bool TestStowlineApp::commitBody(uint32_t request) {
  if (realBodies) return StowlineApp::commitBody(request);
  commitBodies.push_back(look(request));
  return bodyAnswer;
}

bool TestStowlineApp::afterCommitBody() {
  if (realBodies) return StowlineApp::afterCommitBody();
  afterCommitBodies.push_back(look(0));
  return bodyAnswer;
}

const grtest::HeadlessMode& ProgramTest::screenMode() const { return kScreen32; }

void ProgramTest::SetUp() {
  AppTest::SetUp();
  // One application per process: the base's gives way to the program's.
  app.reset();
  grtest::CloseHeadlessScreen();
  grtest::PrepareHeadlessScreen(screenMode());
  // The folder serves the screen's resources; the rest comes packed as the program packs it.
  programPath = ownPath();
  ResetResourceStore(&programPath, resourceFolder.get());
  fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& params) {
    boxes.emplace_back(params.text.array(), size_t(params.text.length()));
    if (onBox) onBox();
    return 2u;
  };
  auto splash = fxvWidgetCreators().splashWindow;
  fxvWidgetCreators().splashWindow = [this, splash](auto&&... arguments) {
    splashesBeforeWindow.push_back(stowline->getMainWindow() == nullptr);
    return splash(arguments...);
  };
  stowline.emplace(resources / "settings.ini");
}

void ProgramTest::TearDown() {
  if (stowline) {
    stowline->destroy();
    stowline.reset();
  }
  AppTest::TearDown();
}

void ProgramTest::start() {
  openDisplayWithDefaults(*stowline);
  stowline->create();
}

int32_t ProgramTest::runProgram(const std::function<void(FXVSBShellWindow&)>& inLoop) {
  Actor actor;
  actor.action = [&] {
    FXVSBShellWindow* window = stowline->getMainWindow();
    if (window == nullptr || !window->isShown() || stowline->getModalWindow() != window)
      return false;
    inLoop(*window);
    window->executeVerb("exit");
    return true;
  };
  stowline->addChore(&actor, kActorChore, nullptr, nullptr, false);
  return stowline->run();
}

void ProgramTest::turn() {
  while (GrEventPending()) stowline->runOneEvent();
  stowline->runWhileEvents(nullptr);
}

std::vector<intptr_t> ProgramTest::noticeSwitches() {
  std::vector<intptr_t> switches;
  for (const auto& [code, value] : engine.Commands())
    if (code == kNoticeSwitch) switches.push_back(value);
  return switches;
}

}  // namespace programtest
