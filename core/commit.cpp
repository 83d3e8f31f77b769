#include "core/commit.h"

#include <ctime>

#include "core/scoped_mutex.h"

namespace Processor {

Commit::Commit() = default;

Commit::~Commit() = default;

void Commit::PostStarted() {
  ProgressRecord record;
  record.flags = kProgressState | kProgressRunning | kProgressStartTime;
  record.state = kRunStarted;
  record.running = 1;
  record.startTime = static_cast<uint32_t>(std::time(nullptr));
  Write(record);
}

void Commit::End() {
  ProgressRecord record;
  record.flags = kProgressState | kProgressRunning;
  record.state = EndState();
  record.running = 0;
  Write(record);
}

void Commit::Cancel() {
  ProgressRecord record;
  record.flags = kProgressState | kProgressRunning;
  record.state = kRunCancelled;
  record.running = 0;
  Write(record);
}

void Commit::Changed(const ProgressRecord&) {}

bool Commit::Read(ProgressRecord& record) {
  ScopedMutex hold(GetMutex());
  return redirect_ ? redirect_->Read(record) : CommitHandler::Read(record);
}

void Commit::Write(const ProgressRecord& record) {
  ScopedMutex hold(GetMutex());
  if (redirect_) {
    redirect_->Write(record);
  } else {
    CommitHandler::Write(record);
  }
}

uint32_t Commit::GetRevision() {
  ScopedMutex hold(GetMutex());
  return redirect_ ? redirect_->GetRevision() : CommitHandler::GetRevision();
}

void Commit::Reset() {
  ScopedMutex hold(GetMutex());
  if (redirect_) {
    redirect_->Reset();
  } else {
    CommitHandler::Reset();
  }
}

uint32_t Commit::EndState() { return kRunEnded; }

void Commit::SetRedirect(CommitHandler* handler) {
  ScopedMutex hold(GetMutex());
  redirect_ = handler;
}

CommitHandler* Commit::GetRedirect() {
  ScopedMutex hold(GetMutex());
  return redirect_;
}

}  // namespace Processor
