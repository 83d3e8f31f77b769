#include "core/commit_handler.h"

#include <algorithm>
#include <ctime>

#include "core/scoped_mutex.h"

namespace Processor {

CommitHandler::CommitHandler() = default;

CommitHandler::~CommitHandler() = default;

template <typename Field>
bool CommitHandler::Store(uint32_t bit, Field ProgressRecord::*field,
                          const ProgressRecord& record) {
  if (!(record.flags & bit) || stored_.*field == record.*field) return false;
  stored_.*field = record.*field;
  stamps_[bit] = revision_;
  return true;
}

void CommitHandler::Write(const ProgressRecord& record) {
  ScopedMutex hold(GetMutex());
  bool changed = false;
  changed |= Store(kProgressOverallTotal, &ProgressRecord::overallTotal, record);
  changed |= Store(kProgressOverallDone, &ProgressRecord::overallDone, record);
  changed |= Store(kProgressStepTotal, &ProgressRecord::stepTotal, record);
  changed |= Store(kProgressStepDone, &ProgressRecord::stepDone, record);
  changed |= Store(kProgressStepText, &ProgressRecord::stepText, record);
  changed |= Store(kProgressStatusText, &ProgressRecord::statusText, record);
  changed |= Store(kProgressRunning, &ProgressRecord::running, record);
  changed |= Store(kProgressStartTime, &ProgressRecord::startTime, record);
  const bool state_changed = Store(kProgressState, &ProgressRecord::state, record);
  changed |= state_changed;
  changed |= Store(kProgressStepMode, &ProgressRecord::stepMode, record);
  changed |= Store(kProgressExtraText, &ProgressRecord::extraText, record);
  changed |= Store(kProgressExtraValue, &ProgressRecord::extraValue, record);
  if (changed) {
    ++revision_;
    Changed(record);
  }
  // Only a run that has just ended starts the count again. A record reused with a final state
  // left in its state field must not pull every later write back to stamp 1, where readers
  // that already hold revision 1 would never see them.
  if (state_changed && IsFinalRunState(stored_.state)) revision_ = 1;
}

uint32_t CommitHandler::StampOf(uint32_t bit) const {
  const auto found = stamps_.find(bit);
  return found == stamps_.end() ? 0 : found->second;
}

template <typename Field>
uint32_t CommitHandler::Deliver(uint32_t bit, Field ProgressRecord::*field,
                                ProgressRecord& record) const {
  const uint32_t stamp = StampOf(bit);
  const bool seen = (record.flags & kProgressChangedOnly) && record.revision >= stamp;
  if (!(record.flags & bit) || seen) {
    record.flags &= ~bit;
    return 0;
  }
  record.*field = stored_.*field;
  return stamp;
}

// The start time is not stamped for reading: it comes back, as seconds elapsed, whenever the
// overall progress does.
void CommitHandler::DeliverElapsedTime(ProgressRecord& record) const {
  if (!(record.flags & kProgressStartTime)) return;
  if (!(record.flags & kProgressOverallDone)) {
    record.flags &= ~kProgressStartTime;
    return;
  }
  record.startTime = static_cast<uint32_t>(std::time(nullptr)) - stored_.startTime;
}

bool CommitHandler::Read(ProgressRecord& record) {
  ScopedMutex hold(GetMutex());
  uint32_t newest = 0;
  const auto deliver = [&](uint32_t bit, auto field) {
    newest = std::max(newest, Deliver(bit, field, record));
  };
  deliver(kProgressOverallTotal, &ProgressRecord::overallTotal);
  deliver(kProgressOverallDone, &ProgressRecord::overallDone);
  deliver(kProgressStepTotal, &ProgressRecord::stepTotal);
  deliver(kProgressStepDone, &ProgressRecord::stepDone);
  deliver(kProgressStepText, &ProgressRecord::stepText);
  deliver(kProgressStatusText, &ProgressRecord::statusText);
  deliver(kProgressRunning, &ProgressRecord::running);
  deliver(kProgressState, &ProgressRecord::state);
  deliver(kProgressStepMode, &ProgressRecord::stepMode);
  deliver(kProgressExtraText, &ProgressRecord::extraText);
  deliver(kProgressExtraValue, &ProgressRecord::extraValue);
  DeliverElapsedTime(record);
  if (newest != 0) record.revision = newest;
  return newest != 0;
}

uint32_t CommitHandler::GetRevision() {
  ScopedMutex hold(GetMutex());
  return revision_ - 1;
}

void CommitHandler::Reset() {
  ScopedMutex hold(GetMutex());
  stored_ = ProgressRecord();
  stamps_.clear();
  revision_ = 1;
}

}  // namespace Processor
