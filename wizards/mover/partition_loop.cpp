// The partition creation loop of the mover wizards: the engine steps behind each loop page, the
// pass counting that decides when the loop is entered afresh, and the undo when the user goes
// back. The pages only collect values; every change to the disk model goes through the engine's
// pending operation and lands in the journal behind the loop's mark.
#include <climits>
#include <memory>

#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_texts.h"
#include "operations/create_partition.h"
#include "operations/engine_seam.h"
#include "operations/volume_label.h"
#include "toolkit/app/app.h"
#include "widgets/dialogs/message_box.h"
#include "wizards/mover/mover_wizard.h"

namespace {

// Catalogue slots of the box shown when no partition can be made at the chosen place.
constexpr int kNoPlaceText = 768;
constexpr int kNoPlaceCaption = 769;

int loopCommand(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }
intptr_t loopQuery(int id) { return DaProcessor::Engine().Query(id); }

// Makes the disk the engine's current disk and the one its partition cursor walks, with no
// partition selected.
void selectDiskForWalk(intptr_t disk) {
  loopCommand(da_cmd::kSelectDisk, disk);
  loopCommand(da_cmd::kListDiskFilter, disk);
  loopCommand(da_cmd::kSelectPartition, 0);
}

uint32_t showNoPlaceBox(FXWindow* parent) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = 1;
  request.text = diskadmin::catalogue(kNoPlaceText);
  request.caption = diskadmin::catalogue(kNoPlaceCaption);
  const auto& makeBox = fxvWidgetCreators().messageBox;
  return makeBox ? makeBox(request) : showMessageBox(request);
}

}  // namespace

bool FXVMoverWizard::beginPartitionLoop(intptr_t disk) {
  setJournalMark(MarkLoopEntered);
  selectDiskForWalk(disk);
  std::unique_ptr<FXVBrowserItem> item(FXVDaBrowser::findDaItemForEngineSelection());
  if (item != nullptr) workBrowser->setLocation(item.get(), false);
  return loopCommand(da_cmd::kLockDiskPartitions, 1) != 0;
}

// The first region that can take a partition and is placed as the engine likes best; failing
// that, a region that can take one at all, which the user must confirm by ticking the check box.
void FXVMoverWizard::selectFreeRegion() {
  const intptr_t disk = workDisk();
  selectDiskForWalk(disk);
  freeRegionFound = 0;
  intptr_t firstUsable = 0;
  bool preferred = false;
  for (;;) {
    loopCommand(da_cmd::kNextViewNode, 0);
    const intptr_t entry = loopQuery(da_qry::kCurrentPartition);
    if (entry == 0) break;
    // The engine's walk goes on through the other disks' entries: only the work disk's count.
    if (loopQuery(da_qry::kCurrentDisk) != disk) continue;
    if (loopQuery(da_qry::kIsFree) == 0 || loopQuery(da_qry::kFreeUsable) == 0) continue;
    freeRegionFound = 1;
    if (firstUsable == 0) firstUsable = entry;
    if (loopQuery(da_qry::kFreeAligned) != 0) {
      freeRegion = entry;
      preferred = true;
      break;
    }
  }
  if (freeRegionFound == 0) {
    createPartition = 0;
    selectDiskForWalk(disk);
  } else {
    // A region remembered from an earlier pass may be gone: select one that is on the disk now.
    if (!preferred) freeRegion = firstUsable;
    loopCommand(da_cmd::kSelectPartition, freeRegion);
    createPartition = preferred ? 1 : 0;
  }
  workBrowser->locateCurrentObject(false);
}

bool FXVMoverWizard::checkCreatePlace() {
  FXVDaProcessor processor(workBrowser, nullptr, 0);
  DaProcessor::Create operation(processor.fsManager());
  const auto* item = dynamic_cast<const FXVDaBrowserItem*>(workBrowser->getCurrentItem());
  if (item == nullptr || !FXVDaBrowserItem::isPartitionKind(item->kind)) return true;
  item->selectInEngine();
  // A successful check leaves the create edit open: the following pages edit it.
  if (operation.ChooseFileSystem()) return true;
  showNoPlaceBox(this);
  return false;
}

void FXVMoverWizard::refreshFsKindAllowed() {
  for (int32_t row = 0; row < FsKindRows; ++row) {
    loopCommand(da_cmd::kFsType, fsKindAt(row));
    fsKindAllowed[row] = loopQuery(da_qry::kPlaced) != 0 ? 1 : 0;
  }
  const int32_t chosen = fsKindIndex(fsKind);
  if (chosen < FsKindRows && fsKindAllowed[chosen] != 0) return;
  fsKind = 0;
  for (int32_t row = 1; row < FsKindRows; ++row) {
    if (fsKindAllowed[row] != 0) {
      fsKind = fsKindAt(row);
      return;
    }
  }
}

void FXVMoverWizard::queuePartitionEdit(bool create, QueueStatus& status) {
  intptr_t partition = 0;
  if (create) {
    primary = int32_t(loopQuery(da_qry::kIsPrimary));
    fsKind = int32_t(loopQuery(da_qry::kFsType));
  } else {
    partition = loopQuery(da_qry::kPartitionHandle);
  }
  startSector = uint32_t(loopQuery(da_qry::kResultStart));
  sizeSectors = uint32_t(loopQuery(da_qry::kResultSize));
  loopCommand(da_cmd::kFinishPending, 0);
  loopCommand(da_cmd::kJournalOff, 0);
  if (create) {
    loopCommand(da_cmd::kSelectDisk, workDisk());
    loopCommand(da_cmd::kBeginCreate, 0);
    loopCommand(da_cmd::kFsType, fsKind);
    loopCommand(da_cmd::kWantPrimary, primary);
  } else {
    loopCommand(da_cmd::kSelectPartitionByHandle, partition);
  }
  loopCommand(da_cmd::kRequestedStart, startSector);
  loopCommand(da_cmd::kRequestedSize, sizeSectors);
  if (labelLength != 0) DaProcessor::SetVolumeLabel(labelText.array(), labelText.length());
  if (loopQuery(da_qry::kPlaced) != 0) {
    loopCommand(da_cmd::kJournalOff, 1);
    loopCommand(da_cmd::kFinishPending, 0);
    status.status = QueueQueued;
    status.error = 0;
    return;
  }
  // Refused: the edit stays open with journaling on, for closeRefusedEdit to end.
  status.status = QueueRefused;
  status.error = int32_t(loopQuery(da_qry::kLastError));
}

namespace {

using LoopMover = FXVMoverWizard;

// The loop page a step shows (1 to 6), 0 for a step outside the loop.
int32_t loopPageOf(LoopMover& wizard, int32_t step) {
  if (step < 0 || step == INT_MAX) return 0;
  const int32_t page = wizard.mapPageId(step);
  return page >= LoopMover::PageLoop && page <= LoopMover::PageLabel ? page : 0;
}

// The step of the loop page, from a step inside the loop: the loop's steps are consecutive.
int32_t loopStepOf(LoopMover& wizard, int32_t step) {
  return step - loopPageOf(wizard, step) + LoopMover::PageLoop;
}

// A refused edit left open would turn the next pass's page edits into journal entries.
void closeRefusedEdit(LoopMover& wizard) {
  if (wizard.queueStatus.status != LoopMover::QueueRefused) return;
  loopCommand(da_cmd::kFinishPending, 0);
  loopCommand(da_cmd::kJournalOff, 1);
  wizard.queueStatus = LoopMover::QueueStatus{};
}

void queueCollectedPartition(LoopMover& wizard) {
  wizard.queueStatus = LoopMover::QueueStatus{LoopMover::QueueQueued, 0};
  wizard.queuePartitionEdit(true, wizard.queueStatus);
}

// What leaving a loop page does; false keeps the wizard on the page.
bool leaveLoopPage(LoopMover& wizard, int32_t page) {
  switch (page) {
    case LoopMover::PageLoop:
      closeRefusedEdit(wizard);
      return true;
    case LoopMover::PageFreeRegion:
      wizard.freeRegion = loopQuery(da_qry::kCurrentPartition);
      wizard.startSector = uint32_t(loopQuery(da_qry::kStart));
      return wizard.checkCreatePlace();
    case LoopMover::PageFsKind:
      loopCommand(da_cmd::kFsType, wizard.fsKind);
      wizard.labelLength = fs_kind_label_length(wizard.fsKind);
      return loopQuery(da_qry::kLastError) == 0;
    case LoopMover::PagePartitionType:
      loopCommand(da_cmd::kWantPrimary, wizard.primary);
      return loopQuery(da_qry::kLastError) == 0;
    case LoopMover::PageSize:
      if (wizard.labelLength == 0) queueCollectedPartition(wizard);
      return true;
    case LoopMover::PageLabel:
      queueCollectedPartition(wizard);
      return true;
    default:
      return true;
  }
}

// What entering a loop page does; false keeps the wizard where it is.
bool enterLoopPage(LoopMover& wizard, int32_t page, int32_t targetStep) {
  switch (page) {
    case LoopMover::PageLoop:
      // At the end of a pass the remembered step is the loop page's own.
      if (wizard.getAnchorPageId() == targetStep) {
        ++wizard.loopCount;
        return true;
      }
      wizard.loopCount = 0;
      return wizard.beginPartitionLoop(wizard.targetDisk());
    case LoopMover::PageFsKind:
      wizard.refreshFsKindAllowed();
      return true;
    case LoopMover::PagePartitionType:
      wizard.primary = int32_t(loopQuery(da_qry::kIsPrimary));
      wizard.typeFixed = uint8_t(loopQuery(da_qry::kOneKindOnly));
      if (wizard.typeFixed == 0) wizard.primary = 0;
      return true;
    default:
      return true;
  }
}

void showLoopNotice(FXVWizardBaseItem* notice, bool visible) {
  if (notice == nullptr || notice->frame == nullptr) return;
  if (visible)
    notice->frame->show();
  else
    notice->frame->hide();
}

void updateLoopControl(LoopMover& wizard, int32_t page, FXVWizardBaseSubitem* subitem) {
  const bool radio = dynamic_cast<FXVWizardRadio*>(subitem) != nullptr;
  if (page == LoopMover::PageLoop) {
    if (subitem->valuePointer == &wizard.createPartition && wizard.freeRegionFound == 0) {
      wizard.createPartition = 0;
      subitem->writeValue(0);
      subitem->disable();
    }
  } else if (page == LoopMover::PageFsKind && radio) {
    const int32_t row = LoopMover::fsKindIndex(subitem->index);
    if (row < LoopMover::FsKindRows && wizard.fsKindAllowed[row] == 0) subitem->disable();
  } else if (page == LoopMover::PagePartitionType && radio) {
    if (wizard.typeFixed != 0 && subitem->index != wizard.primary) subitem->disable();
  }
}

}  // namespace

int32_t FXVMoverWizard::loopNextStep(int32_t step, int32_t exitStep) {
  const int32_t loopStep = loopStepOf(*this, step);
  switch (loopPageOf(*this, step)) {
    case PageLoop:
      return createPartition != 0 ? step + 1 : exitStep;
    case PageFreeRegion:
    case PageFsKind:
    case PagePartitionType:
      return step + 1;
    case PageSize:
      return labelLength != 0 ? step + 1 : loopStep;
    case PageLabel:
      return loopStep;
    default:
      return exitStep;
  }
}

int32_t FXVMoverWizard::loopCanGoForward(int32_t step, int32_t targetStep) {
  if (!leaveLoopPage(*this, loopPageOf(*this, step))) return 0;
  if (!enterLoopPage(*this, loopPageOf(*this, targetStep), targetStep)) return 0;
  return 1;
}

bool FXVMoverWizard::loopCanGoBack(int32_t step, int32_t targetStep) {
  if (loopPageOf(*this, step) == PageLoop) {
    closeRefusedEdit(*this);
    rollBackToMark(MarkLoopEntered);
    loopCount = 0;
    freeRegion = 0;
  }
  if (loopPageOf(*this, targetStep) == PageFreeRegion) loopCommand(da_cmd::kFinishPending, 0);
  return true;
}

void FXVMoverWizard::endLoopEdit() {
  // A refused pass left recording on: it goes back off with the edit.
  closeRefusedEdit(*this);
  loopCommand(da_cmd::kFinishPending, 0);
}

void FXVMoverWizard::loopEnterPage(int32_t step) {
  const int32_t page = loopPageOf(*this, step);
  if (page == PageLoop) showLoopNotice(noticeItem, loopCount != 0);
  if (page == PageLoop || page == PageFreeRegion) selectFreeRegion();
}

int32_t FXVMoverWizard::loopPageUpdate(FXObject*, int32_t step, void* data) {
  const int32_t page = loopPageOf(*this, step);
  if (page == PageFreeRegion) {
    if (nextButton != nullptr) {
      if (loopQuery(da_qry::kFreeUsable) != 0)
        nextButton->enable();
      else
        nextButton->disable();
    }
    return 1;
  }
  if (data != nullptr) updateLoopControl(*this, page, static_cast<FXVWizardBaseSubitem*>(data));
  return 1;
}
