#include "diskadmin/da_processor.h"

#include "appframe/velmora_app.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_fs_manager.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_processor_engine.h"
#include "toolkit/app/app.h"

using diskadmin::command;
using diskadmin::daQuery;

FXVDaProcessor::FXVDaProcessor(FXVDaBrowser* browser, FXObject* target, uint32_t messageId)
    : FXVProcessor(browser ? browser->getApp() : nullptr, target, messageId), browser(browser) {}

FXVDaProcessor::~FXVDaProcessor() = default;

int32_t FXVDaProcessor::invokeOperation(FXVProcessorOperation* operation, void* data) {
  command(da_cmd::kSuspendNotices, 1);
  const int32_t result = FXVProcessor::invokeOperation(operation, data);
  command(da_cmd::kSuspendNotices, 0);
  return result;
}

FXWindow* FXVDaProcessor::dialogParent() const {
  return getApp() ? getApp()->getActiveWindow(true) : nullptr;
}

DaProcessor::FsManager* FXVDaProcessor::customFsManager() { return nullptr; }

DaProcessor::FsManager* FXVDaProcessor::fsManager() {
  if (!manager) {
    DaProcessor::FsManager* custom = customFsManager();
    manager.reset(custom ? custom : new DaFsManager(this));
  }
  return manager.get();
}

void FXVDaProcessor::readState() {
  if (!state) state = std::make_unique<FXVDaProcessorState>();
  state->partitionHandle = daQuery(da_qry::kPartitionHandle);
  state->start =
      daQuery(daQuery(da_qry::kPendingKind) != 0 ? da_qry::kResultStart : da_qry::kStart);
  state->fsKind = int32_t(daQuery(da_qry::kFsType));
  state->primary = int32_t(daQuery(da_qry::kIsPrimary));
  state->label = volumeLabelText();
  state->diskHandle =
      daQuery(state->partitionHandle != 0 ? da_qry::kDiskHandle : da_qry::kCurrentDisk);
}

void FXVDaProcessor::finishOperation() {
  command(da_cmd::kFinishPending, 0);
  command(da_cmd::kLockVolume, 0);
  command(da_cmd::kLockDiskRoot, 0);
  state.reset();
  if (browser) browser->changed(~0u);
}

bool FXVDaProcessor::selectAndLockPartition(intptr_t partition) {
  command(da_cmd::kSelectPartitionByHandle, partition);
  return command(da_cmd::kLockVolume, 1) != 0;
}

const FXVDaProcessorState& FXVDaProcessor::snapshot() {
  if (!state) readState();
  return *state;
}

void FXVDaProcessor::endEditAndReadState() {
  command(da_cmd::kProbeFileSystem, 0);
  command(da_cmd::kEndEdit, 0);
  readState();
}

bool FXVDaProcessor::dropUnacceptedKind() {
  auto* manager = dynamic_cast<DaFsManager*>(fsManager());
  const int32_t kind = int32_t(daQuery(da_qry::kFsType));
  const bool accepted = manager ? manager->acceptsKind(kind) : true;
  if (daQuery(da_qry::kErrorCode) != 0 || !accepted) command(da_cmd::kFsType, 0);
  return daQuery(da_qry::kPlaced) != 0;
}

void FXVDaProcessor::openFrame(const Frame& frame) {
  if (frame.finishFirst) command(da_cmd::kFinishPending, 0);
  command(da_cmd::kPushValue, kStackMarker);
  command(da_cmd::kPushValue, da_cmd::kJournalOff);
  command(da_cmd::kJournalOff, 0);
  command(da_cmd::kStepMark, diskadmin::markText(frame.markText));
  const FXVDaProcessorState& values = snapshot();
  if (frame.selectDisk) {
    command(da_cmd::kSelectDisk, values.diskHandle);
  } else {
    command(da_cmd::kSelectPartitionByHandle, values.partitionHandle);
  }
}

void FXVDaProcessor::closeFrame() {
  command(da_cmd::kPopValue, kStackMarker);
  command(da_cmd::kFinishPending, 0);
}

void FXVDaProcessor::tellBrowser(bool locate) {
  if (!browser) return;
  if (locate) browser->locateCurrentObject(false);
  browser->changed(~0u);
}
