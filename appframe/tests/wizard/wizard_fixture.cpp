#include "appframe/tests/wizard/wizard_fixture.h"

#include "appframe/wizard/wizard_button.h"
#include "toolkit/windows/root_window.h"

namespace wiztest {

FX_REGISTER_CLASS(RecordingPage, FXVWizardPage, nullptr);

RecordingPage::~RecordingPage() {
  if (script != nullptr) ++script->deleted;
}

void RecordingPage::setUserData(Processor::RefObject* data) {
  auto* user = static_cast<FXVWizardItemInfo::UserData*>(data);
  script = static_cast<PageScript*>(user->pointer);
  ++script->made;
}

int32_t RecordingPage::setup(const FXVWizardSetup& record) {
  FXVWizardPage::setup(record);
  script->setup = record;
  script->commands.push_back("setup");
  script->page = this;
  if (script->windowText != 0) addWindowText(5, getPageWindow(), script->windowText);
  if (script->disableNextInSetup) getWizard()->getNextButton()->disable();
  return script->setupAnswer;
}

void RecordingPage::release() { script->commands.push_back("release"); }
int32_t RecordingPage::canHelp() {
  script->commands.push_back("help");
  return script->helpAnswer;
}
int32_t RecordingPage::canCancel() {
  script->commands.push_back("cancel");
  return script->cancelAnswer;
}
void RecordingPage::onShown() { script->commands.push_back("shown"); }
void RecordingPage::onLeave() { script->commands.push_back("left"); }

RecordingWizard::RecordingWizard(FXWindow* owner, uint32_t options)
    : FXVWizardDialog(owner, FXUnicodeString::fromUtf16(u"Wizard"), nullptr, nullptr, nullptr,
                      FXUnicodeString(), FXUnicodeString(), options, 10, 10, 500, 400) {}

int32_t RecordingWizard::canGoForward(int32_t nextId) {
  calls.push_back("forward " + std::to_string(nextId));
  auto answer = forwardAnswers.find(nextId);
  return answer != forwardAnswers.end() ? answer->second : 1;
}

bool RecordingWizard::canGoBack(int32_t targetId) {
  calls.push_back("back " + std::to_string(targetId));
  return refuseBackOnce.erase(targetId) == 0;
}

void RecordingWizard::onEnterPage(int32_t id) { calls.push_back("enter " + std::to_string(id)); }
void RecordingWizard::onLeavePage(int32_t id) { calls.push_back("leave " + std::to_string(id)); }
void RecordingWizard::onFinish() { calls.push_back("finish"); }
int32_t RecordingWizard::onPageCommand(FXObject*, int32_t pageId, void*) {
  calls.push_back("command " + std::to_string(pageId));
  return 1;
}

void RecordingWizard::addPage(int32_t id, uint32_t flags, PageScript& script, int32_t parameter) {
  FXVWizardItemInfo descriptor;
  descriptor.id = id;
  descriptor.flags = flags;
  descriptor.pageParameter = parameter;
  descriptor.caption = FXUnicodeString::fromUtf16(u"Page");
  descriptor.help = FXUnicodeString::fromUtf16(u"About the page");
  descriptor.setUserData(&script, 0, &RecordingPage::classSlot);
  appendPage(descriptor);
}

void RecordingWizard::addNested(int32_t id, FXVWizardDialog& nested) {
  FXVWizardItemInfo descriptor;
  descriptor.id = id;
  descriptor.kind = FXVWizardItemInfo::KindNested;
  descriptor.nestedWizard = &nested;
  appendPage(descriptor);
}

void WizardTest::SetUp() {
  apptest::AppTest::SetUp();
  createApplication();
}

FXWindow* WizardTest::owner() { return application().getRootWindow(); }

void WizardTest::TearDown() { apptest::AppTest::TearDown(); }

int32_t WizardTest::press(FXVWizardDialog& wizard, char button) {
  uint32_t id = 0;
  switch (button) {
    case 'N': id = FXVWizardDialog::IdNext; break;
    case 'B': id = FXVWizardDialog::IdBack; break;
    case 'C': id = FXVWizardDialog::IdCancel; break;
    default: id = FXVWizardDialog::IdHelp; break;
  }
  return wizard.handle(nullptr, fxsel(MsgCommand, id), nullptr);
}

}  // namespace wiztest
