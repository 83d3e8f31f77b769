#pragma once
// A wizard of recorded hooks and pages of recorded commands, over the application fixture.
// GUI thread only.

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_page.h"

namespace wiztest {

class RecordingPage;

// What a recording page does and what happened to it; shared by every page of one descriptor.
struct PageScript {
  bool disableNextInSetup = false;
  int32_t setupAnswer = 1;
  int32_t cancelAnswer = 1;
  int32_t helpAnswer = 1;
  int32_t made = 0;
  int32_t deleted = 0;
  // Entered in the window-text table under key 5 at setup when not 0.
  int32_t windowText = 0;
  std::vector<std::string> commands;
  FXVWizardSetup setup{};
  RecordingPage* page = nullptr;
};

// A page that records the wizard's commands in its script (the descriptor's user data pointer).
class RecordingPage : public FXVWizardPage {
  FX_CLASS(RecordingPage)

 public:
  RecordingPage() = default;
  ~RecordingPage() override;
  int32_t setup(const FXVWizardSetup& record) override;
  void release() override;
  int32_t canHelp() override;
  int32_t canCancel() override;
  void onShown() override;
  void onLeave() override;
  void setUserData(Processor::RefObject* data) override;

  PageScript* script = nullptr;
};

// A wizard whose hooks record their calls and answer from tables.
class RecordingWizard : public FXVWizardDialog {
 public:
  RecordingWizard(FXWindow* owner, uint32_t options);
  int32_t canGoForward(int32_t nextId) override;
  bool canGoBack(int32_t targetId) override;
  void onEnterPage(int32_t id) override;
  void onLeavePage(int32_t id) override;
  void onFinish() override;
  int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data) override;

  // Appends a kind-1 recording page with its script.
  void addPage(int32_t id, uint32_t flags, PageScript& script, int32_t parameter = 0);
  // Appends a page that runs `nested`.
  void addNested(int32_t id, FXVWizardDialog& nested);

  std::vector<std::string> calls;
  std::map<int32_t, int32_t> forwardAnswers;
  // Back to these targets is refused once.
  std::set<int32_t> refuseBackOnce;
};

class WizardTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  FXWindow* owner();
  // Presses a button of the wizard: 'N' Next, 'B' Back, 'C' Cancel, 'H' Help.
  static int32_t press(FXVWizardDialog& wizard, char button);
};

}  // namespace wiztest
