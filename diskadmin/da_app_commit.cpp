// The commit road: prepare on the GUI thread, the body on a worker while the GUI dispatches,
// finish on the GUI thread; the pending dialog and the progress sink that feeds it.

#include "diskadmin/da_codes.h"
#include "diskadmin/da_app.h"
#include "toolkit/windows/root_window.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/pending_dialogs.h"
#include "operations/engine_seam.h"

namespace {

constexpr int kPendingText = 1696;

}  // namespace

int32_t FXVDaApp::commit() {
  resultWord = DaCommitDone;
  if (!prepareCommit()) return DaCommitNotStarted;
  committing.store(true, std::memory_order_release);
  const bool ran = runInWorkerThread(commitBodyTrampoline, this) != 0;
  committing.store(false, std::memory_order_release);
  finishCommit();
  if (!ran) resultWord = DaCommitNotStarted;
  return resultWord;
}

int32_t FXVDaApp::commitBodyTrampoline(void* application) {
  static_cast<FXVDaApp*>(application)->runCommitBody();
  wakeEventLoop();
  return 1;
}

void FXVDaApp::runCommitBody() { DaProcessor::Engine().CommitJournal(); }

bool FXVDaApp::prepareCommitHook() { return prepareCommit(); }

void FXVDaApp::finishCommitHook() { finishCommit(); }

bool FXVDaApp::beginCommit() { return DaProcessor::Commit::Begin(false); }

bool FXVDaApp::prepareCommit() { return callOnGuiThread(prepareTrampoline, this) != 0; }

void FXVDaApp::finishCommit() { callOnGuiThread(finishTrampoline, this); }

void FXVDaApp::End() { finishCommit(); }

void FXVDaApp::cancelCommit() {
  cancelWanted.store(true, std::memory_order_release);
  DaProcessor::Commit::Cancel();
}

void FXVDaApp::Cancel() { cancelCommit(); }

int32_t FXVDaApp::prepareTrampoline(void* application) {
  return static_cast<FXVDaApp*>(application)->prepareOnGuiThread() ? 1 : 0;
}

int32_t FXVDaApp::finishTrampoline(void* application) {
  static_cast<FXVDaApp*>(application)->finishOnGuiThread();
  return 1;
}

int32_t FXVDaApp::stepTrampoline(void* step) {
  auto& call = *static_cast<EngineStep*>(step);
  call.run(*call.application);
  return 1;
}

void FXVDaApp::runBesideGui(void (*run)(FXVDaApp&)) {
  EngineStep step{this, run};
  if (isGuiThread()) runInWorkerThread(stepTrampoline, &step);
  else run(*this);
}

bool FXVDaApp::prepareOnGuiThread() {
  if (!showPendingDialog()) return false;
  dropHeldProgress();
  cancelWanted.store(false, std::memory_order_release);
  runBesideGui([](FXVDaApp& application) { application.beginCommit(); });
  resultWord = DaCommitDone;
  return true;
}

void FXVDaApp::finishOnGuiThread() {
  if (pendingDialog != nullptr && pendingDialog->isCancelRequested() && resultWord == 0)
    resultWord = DaCommitCancelled;
  closePendingDialog();
  runBesideGui([](FXVDaApp& application) { application.DaProcessor::Commit::End(); });
  endOpenBusyLevels();
  if (refreshDeferred) {
    refreshDeferred = false;
    refreshDevices();
  }
}

void FXVDaApp::requestEngineCancel() {
  cancelWanted.store(true, std::memory_order_release);
  DaProcessor::Engine().Command(diskadmin::kCancelRequest, 1);
}

FXVDaPendingDialog* FXVDaApp::createPendingDialog() {
  auto* dialog = new FXVDaPendingDialog(dialogParent(), diskadmin::catalogue(diskadmin::kPendingCaption),
                                        diskadmin::kPendingOptions, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  dialog->setBannerColor(getBannerColor());
  return dialog;
}

bool FXVDaApp::showPendingDialog() {
  if (pendingDialog != nullptr) return true;
  pendingDialog = createPendingDialog();
  if (pendingDialog == nullptr) return false;
  pendingDialog->create();
  pendingDialog->setTextLocked(diskadmin::catalogue(kPendingText));
  pendingDialog->place(diskadmin::kPlaceCentred);
  pendingDialog->show();
  beginModal(pendingDialog);
  if ((pendingDialog->getOptions() & diskadmin::kPendingCancelOption) == 0) beginWaitCursor();
  return true;
}

void FXVDaApp::closePendingDialog() {
  dropHeldProgress();
  if (pendingDialog == nullptr) return;
  pendingDialog->hideConfirmation();
  endModal(pendingDialog);
  pendingDialog->destroy();
  if ((pendingDialog->getOptions() & diskadmin::kPendingCancelOption) == 0) endWaitCursor();
  delete pendingDialog;
  pendingDialog = nullptr;
}

FXWindow* FXVDaApp::dialogParent() {
  FXWindow* active = getActiveWindow(true);
  if (active != nullptr) return active;
  return getRootWindow();
}

bool FXVDaApp::pendingDialogShown() const {
  if (isGuiThread()) return pendingDialog != nullptr && pendingDialog->isShown();
  // A worker's progress (an operation run by the replay): the dialog's state is the GUI's.
  lockGui();
  const bool shown = pendingDialog != nullptr && pendingDialog->isShown();
  unlockGui(false);
  return shown;
}

bool FXVDaApp::onProgress(const Processor::Progress::Record& record) {
  if (!pendingDialogShown()) {
    FXVProgressRecord copy;
    copy.flags = record.flags;
    copy.position = record.position;
    copy.text = record.text;
    return postProgress(copy) == 1;
  }
  if ((record.flags & ProgressText) != 0) {
    pendingDialog->setStateLocked0();
    pendingDialog->setCaptionLocked(diskadmin::fromProcessorString(record.text));
    flushDisplay();
  }
  if ((record.flags & ProgressPosition) != 0) {
    pendingDialog->setTotalLocked(100);
    pendingDialog->setProgressLocked(uint32_t(record.position));
    flushDisplay();
  }
  return true;
}

void FXVDaApp::flushDisplay() {
  if (isGuiThread()) runWhileEventsFor(nullptr);
  else wakeEventLoop();
}

void FXVDaApp::endOpenBusyLevels() {
  for (; openBusyLevels > 0; --openBusyLevels) endBusy(0);
}
