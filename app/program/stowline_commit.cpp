// The commit wrapper with its state word, the after-commit wrapper and the backup-place question.

#include "app/program/stowline_app.h"
#include "core/message_catalogue.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"

namespace {

constexpr uint32_t kCommitRecord = 0xC0;
constexpr uint32_t kCommitSecondRecord = 0x10C0;
constexpr uint32_t kAfterCommitRecord = 0x40;
// A record with its text and an indefinite bar.
constexpr uint32_t kPlacesRecord = 0x20001;
constexpr int kPlacesText = 912;
// The end state of a commit that reported no error and was not cancelled.
constexpr uint32_t kCommitSucceededState = 5;

void post(FXVelmoraApp& application, uint32_t flags, const Processor::String& text = {}) {
  FXVProgressRecord record;
  record.flags = flags;
  record.text = text;
  application.postProgress(record);
}

}  // namespace

bool StowlineApp::commit(uint32_t request) {
  commitState = CommitRunning;
  const int32_t token = (request & CommitShowBusy) != 0 ? beginBusy() : 0;
  uint32_t flags = (request & CommitSecondPresentation) != 0 ? kCommitSecondRecord : kCommitRecord;
  // Without the busy window the record must not bring one up.
  if ((request & CommitShowBusy) == 0) flags |= ProgressQuiet;
  post(*this, flags);
  const bool succeeded = runBody(commitTrampoline, request);
  if (token != 0) endBusy(token);
  commitState = succeeded ? CommitSucceeded : CommitFailed;
  return succeeded;
}

bool StowlineApp::afterCommit() {
  beginWaitCursor(1);
  endBusy(beginBusy());
  endWaitCursor(false);
  if (commitState == CommitRunning) post(*this, kAfterCommitRecord);
  const bool answer = runBody(afterCommitTrampoline, 0);
  commitState = CommitIdle;
  return answer;
}

bool StowlineApp::hasBackupPlaces() {
  beginWaitCursor(1);
  const int32_t token = beginBusy();
  post(*this, kPlacesRecord, Processor::String(CatalogText(kPlacesText)));
  const bool found = DaProcessor::AnyBackupPlace();
  endBusy(token);
  endWaitCursor(false);
  return found;
}

bool StowlineApp::runBody(int32_t (*trampoline)(void*), uint32_t request) {
  Body body{this, request};
  if (isGuiThread())
    runInWorkerThread(trampoline, &body);
  else
    trampoline(&body);
  return body.answer;
}

int32_t StowlineApp::commitTrampoline(void* raw) {
  auto& body = *static_cast<Body*>(raw);
  body.answer = body.application->commitBody(body.request);
  return 1;
}

int32_t StowlineApp::afterCommitTrampoline(void* raw) {
  auto& body = *static_cast<Body*>(raw);
  body.answer = body.application->afterCommitBody();
  return 1;
}

// The engine's commit on this thread: its journal, or the backup job when one is set.
bool StowlineApp::commitBody(uint32_t) {
  DaProcessor::Commit::Begin(getBackupJob() != nullptr);
  runCommitBody();
  DaProcessor::Commit::End();
  return DaProcessor::Commit::EndState() == kCommitSucceededState;
}

// The engine lets go of the computer the commit worked on.
bool StowlineApp::afterCommitBody() {
  closeComputer();
  return true;
}
