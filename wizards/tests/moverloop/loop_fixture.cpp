#include "wizards/tests/moverloop/loop_fixture.h"

#include "diskadmin/da_browser.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/root_window.h"

namespace looptest {

LoopWizard::LoopWizard(FXApp* application)
    : FXVMoverWizard(application->getRootWindow(), FXUnicodeString::fromUtf16(u"Loop"), nullptr,
                     nullptr, nullptr) {}

int32_t LoopWizard::mapPageId(int32_t step) {
  if (step >= kLoopStep && step <= kLabelStep) return PageLoop + (step - kLoopStep);
  if (step == kBeforeLoopStep) return PageTargetDisk;
  return FXVMoverWizard::mapPageId(step);
}

int32_t LoopWizard::nextPageId(int32_t step) {
  if (step >= kLoopStep && step <= kLabelStep) return loopNextStep(step, kAfterLoopStep);
  if (step == kBeforeLoopStep) return kLoopStep;
  if (step == BeforeFirst) return kBeforeLoopStep;
  if (step == kAfterLoopStep) return AfterLast;
  return FXVMoverWizard::nextPageId(step);
}

int32_t LoopWizard::canGoForward(int32_t target) {
  return loopCanGoForward(getCurrentPageId(), target);
}

bool LoopWizard::canGoBack(int32_t target) {
  return loopCanGoBack(getCurrentPageId(), target) && FXVMoverWizard::canGoBack(target);
}

void LoopWizard::onEnterPage(int32_t step) {
  loopEnterPage(step);
  FXVMoverWizard::onEnterPage(step);
}

int32_t LoopWizard::onPageUpdate(FXObject* sender, int32_t step, void* data) {
  return loopPageUpdate(sender, step, data);
}

bool LoopWizard::forward(int32_t from, int32_t to) {
  currentPageId = from;
  if (loopCanGoForward(from, to) == 0) return false;
  // The frame remembers the step left when its page is an anchor, keeps it over transient pages.
  if (const FXVWizardItemInfo* left = findPage(from)) {
    if ((left->flags & FXVWizardItemInfo::FlagAnchor) != 0)
      anchorPageId = from;
    else if ((left->flags & FXVWizardItemInfo::FlagTransient) == 0)
      anchorPageId = -1;
  } else if (from == kLoopStep) {
    anchorPageId = from;
  }
  currentPageId = to;
  return true;
}

bool LoopWizard::backward(int32_t from, int32_t to) {
  currentPageId = from;
  if (!loopCanGoBack(from, to)) return false;
  currentPageId = to;
  return true;
}

int LoopModelEngine::Command(int code, intptr_t value) {
  sent.emplace_back(code, value);
  if (code == 82) lastKind = value;
  // The model steps its cursor on 16; the loop walks a disk's entries with 29.
  return datest::ModelEngine::Command(code == 29 ? 16 : code, value);
}

void LoopModelTest::SetUp() {
  datest::buildThreeDiskModel(engine);
  engine.query_functions[223] = [this]() -> intptr_t {
    auto found = engine.placedByKind.find(engine.lastKind);
    return found != engine.placedByKind.end() ? found->second : 0;
  };
  // The engine takes the label buffers over.
  engine.command_effects[52] = [this](intptr_t text) {
    engine.lastLabel = reinterpret_cast<const char16_t*>(text);
    delete[] reinterpret_cast<uint8_t*>(text);
  };
  engine.command_answers[112] = 1;
  datest::ViewsScreenTest::SetUp();
  made = std::make_unique<LoopWizard>(&da());
  engine.sent.clear();
}

void LoopModelTest::TearDown() {
  made.reset();
  datest::ViewsScreenTest::TearDown();
}

void LoopDiskTest::SetUp() {
  datest::RealDisksTest::SetUp();
  selectComputer();
  made = std::make_unique<LoopWizard>(&da());
}

void LoopDiskTest::TearDown() {
  made.reset();
  datest::RealDisksTest::TearDown();
}

}  // namespace looptest
