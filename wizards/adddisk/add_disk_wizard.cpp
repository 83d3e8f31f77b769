#include "wizards/adddisk/add_disk_wizard.h"

#include "app/program/verb_handlers.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "disk/da_journal.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_texts.h"
#include "operations/engine_seam.h"
#include "toolkit/app/app.h"
#include "wizards/art/wizard_art.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/halt_after_commit.h"
#include "wizards/framework/wizard_box.h"

FX_REGISTER_CLASS_WITH(FXVAddDiskWizard, &FXVMoverWizard::classSlot, nullptr, nullptr, 0);

// File-local helpers under a name of their own: the folder's unity batches join the wizards' files.
namespace add_disk {
namespace {

// The pictures' load options and transparent colour.
// The welcome page: its flags, its texts' options and the second line's layout.
constexpr uint32_t kWelcomeFlags = 0x20001;
constexpr uint32_t kWelcomeTextOptions = 0x100C00;
constexpr uint32_t kWelcomeLineOptions = 0x100400;
constexpr uint32_t kWelcomeLineLayout = 1024;
// Message box kind: information.
constexpr uint32_t kInformationBox = 2;

// A picture of the program's resources by name; none when it is missing.
FXIcon* loadPicture(FXWindow* owner, const char* name) {
  if (owner == nullptr) return nullptr;
  return loadWizardPicture(owner->getApp(), name);
}

bool isLoopStep(int32_t step) {
  return step >= FXVAddDiskWizard::StepLoop && step <= FXVAddDiskWizard::StepLabel;
}

bool isConfirmStep(int32_t step) {
  return step == FXVAddDiskWizard::StepConfirm || step == FXVAddDiskWizard::StepConfirmLayoutB;
}

}  // namespace
}  // namespace add_disk

FXVAddDiskWizard::FXVAddDiskWizard(FXWindow* owner)
    : FXVMoverWizard(owner, diskadmin::catalogue(TitleText),
                     add_disk::loadPicture(owner, "banner_add_hdd.png"),
                     add_disk::loadPicture(owner, "image_operation_disk_add.png"),
                     add_disk::loadPicture(owner, "banner_url.png")) {
  setHelpTopic(HelpTopic);
  addWelcomePage();
}

void FXVAddDiskWizard::addWelcomePage() {
  auto* welcome = new FXVWizardVerticalItem(nullptr, nullptr, FXUnicodeString());
  welcome->appendChild(
      new FXVWizardTextView(diskadmin::catalogue(WelcomeText), add_disk::kWelcomeTextOptions));
  auto* line = new FXVWizardHorizontalItem(welcome, nullptr, FXUnicodeString());
  line->setLayoutFlags(add_disk::kWelcomeLineLayout);
  line->appendChild(
      new FXVWizardTextView(diskadmin::catalogue(WelcomeLineText), add_disk::kWelcomeLineOptions));
  FXVWizardItemInfo page;
  page.id = PageWelcome;
  page.flags = add_disk::kWelcomeFlags;
  page.items = welcome;
  appendPage(page);
}

int32_t FXVAddDiskWizard::nextStep(int32_t step) {
  switch (step) {
    case BeforeFirst:
      return StepWelcome;
    case StepWelcome:
      return StepDisk;
    case StepDisk: {
      const intptr_t disk = targetDisk();
      if (hasLayoutB(disk)) return StepConfirmLayoutB;
      return isDiskEmpty(disk) ? StepLoop : StepConfirm;
    }
    case StepConfirm:
    case StepConfirmLayoutB:
      return StepLoop;
    default:
      break;
  }
  if (!add_disk::isLoopStep(step)) return AfterLast;
  // The journal is only asked when the loop ends.
  const bool ends = step == StepLoop && createPartition == 0;
  return loopNextStep(step, ends && journalHoldsOperation() ? StepSummary : StepNothingQueued);
}

int32_t FXVAddDiskWizard::mapPageId(int32_t step) {
  switch (step) {
    case StepDisk:
      return PageTargetDisk;
    case StepConfirm:
      return PageConfirm;
    case StepConfirmLayoutB:
      return PageConfirmLayoutB;
    default:
      break;
  }
  if (add_disk::isLoopStep(step)) return PageLoop + (step - StepLoop);
  return FXVMoverWizard::mapPageId(step);
}

int32_t FXVAddDiskWizard::canGoForward(int32_t targetStep) {
  wizards::BusyScope busy(getApp());
  const int32_t step = getCurrentPageId();
  return wizards::withEngineBesideGui(
      [&] { return leaveStep(step) && enterStep(step, targetStep) ? 1 : 0; });
}

int32_t FXVAddDiskWizard::nextPageId(int32_t step) {
  return wizards::withEngineBesideGui([&] { return nextStep(step); });
}

void FXVAddDiskWizard::onEnterPage(int32_t step) {
  wizards::withEngineBesideGui([&] {
    enterPage(step);
    return true;
  });
}

int32_t FXVAddDiskWizard::onPageUpdate(FXObject* sender, int32_t step, void* data) {
  return wizards::withEngineBesideGui([&] { return updatePageControl(sender, step, data); });
}

bool FXVAddDiskWizard::canGoBack(int32_t targetStep) {
  return wizards::withEngineBesideGui([&] { return goBack(targetStep); });
}

bool FXVAddDiskWizard::leaveStep(int32_t step) {
  if (step == StepWelcome) return startWizard();
  if (step == StepDisk) {
    // The disk views tell only their browser of a change, so Next is not always disabled in time.
    if (targetDisk() <= 0) return false;
    DaProcessor::Engine().Command(da_cmd::kSelectDisk, targetDisk());
    showChosenDiskInWorkBrowser();
  }
  if (add_disk::isConfirmStep(step)) {
    const intptr_t disk = targetDisk();
    if (confirmed == 1 && !isDiskEmpty(disk) && !clearDisk(disk)) return false;
  }
  return true;
}

bool FXVAddDiskWizard::enterStep(int32_t step, int32_t targetStep) {
  if (targetStep == StepDisk) diskBrowser->resetKindFilter(true, false);
  // The loop's own pages, and the loop page entered from the disk or a confirmation.
  if (add_disk::isLoopStep(step) || add_disk::isLoopStep(targetStep))
    return loopCanGoForward(step, targetStep) != 0;
  return true;
}

void FXVAddDiskWizard::showChosenDiskInWorkBrowser() {
  workBrowser->setLocation(diskBrowser->getCurrentItem(), false);
}

void FXVAddDiskWizard::enterPage(int32_t step) {
  if (step == StepDisk) {
    if (workDisk() == 0) showChosenDiskInWorkBrowser();
    auto& engine = DaProcessor::Engine();
    engine.Command(da_cmd::kSelectDisk, workDisk());
    engine.Command(da_cmd::kListDiskFilter, workDisk());
  }
  if (add_disk::isLoopStep(step)) loopEnterPage(step);
  FXVMoverWizard::onEnterPage(step);
}

int32_t FXVAddDiskWizard::updatePageControl(FXObject* sender, int32_t step, void* data) {
  FXVWizardButton* next = getNextButton();
  if (step == StepDisk || add_disk::isConfirmStep(step)) {
    const bool ready = step == StepDisk ? targetDisk() > 0 : confirmed == 1;
    if (next != nullptr) ready ? next->enable() : next->disable();
    return 1;
  }
  if (add_disk::isLoopStep(step)) return loopPageUpdate(sender, step, data);
  return FXVMoverWizard::onPageUpdate(sender, step, data);
}

bool FXVAddDiskWizard::goBack(int32_t targetStep) {
  const int32_t step = getCurrentPageId();
  // Back from the loop page takes the loop's group out; back to the free-region page closes the
  // pending operation.
  if (add_disk::isLoopStep(step) || add_disk::isLoopStep(targetStep))
    loopCanGoBack(step, targetStep);
  if (targetStep == StepWelcome) {
    getApp()->beginWaitCursor();
    da_refresh();
    getApp()->endWaitCursor();
  }
  // The disk's partitions come back.
  if (add_disk::isConfirmStep(targetStep) && confirmed == 1) rollBackToMark(MarkDiskCleared);
  FXVMoverWizard::canGoBack(targetStep);
  return true;
}

void FXVAddDiskWizard::onFinish() {
  if (!commitsOnFinish()) return;
  hide();
  if (commitJournal(0, targetDisk()) != 0) return;
  FXVMessageBoxParams box;
  box.parent = getOwner();
  box.kind = add_disk::kInformationBox;
  box.text = diskadmin::catalogue(PreparedText);
  const bool restart = DaProcessor::Engine().Query(da_qry::kNeedsRestart) != 0;
  if (restart) {
    box.text.append(FXUnicodeString::fromUtf16(u"\n\n"));
    box.text.append(diskadmin::catalogue(RestartText));
  }
  showWizardBox(box);
  if (restart) wizards::haltAfterCommit(*getApp());
}

bool FXVAddDiskWizard::journalHoldsOperation() {
  auto& engine = DaProcessor::Engine();
  engine.Command(da_cmd::kListMode, 1);
  engine.Command(da_cmd::kStepItemCursor, 0);
  const bool holds = engine.Query(da_qry::kHasCurrentItem) != 0;
  engine.Command(da_cmd::kListMode, 0);
  return holds;
}

void registerAddDiskWizard() {
  addStartedWizard({"clone_additional", [](FXVSBShellWindow* window) -> FXDialogBox* {
                      return new FXVAddDiskWizard(window);
                    }});
}
