#pragma once
// The media writers' and readers' questions passed to the backup job: a write callback answers
// with the job's WriteEvent, a read callback with its ReadEvent. Each is made per open call and
// handed to the media factory, which owns it from then on; the job must outlive the medium.
// Called from whichever thread writes or reads through the medium.

#include <cstdint>

#include "imaging/fwriter/multi_file_callback.h"

namespace DaProcessor {

class Backup;

class BackupCallBack : public MultiFileArchiveCallBack {
 public:
  explicit BackupCallBack(Backup* job) : job_(job) {}

  // The job's answer to an event of the medium (argument: the 1-based volume); 0 goes on.
  virtual int onEvent(intptr_t argument, int32_t event) = 0;
  // The media's question, answered by onEvent.
  int Ask(uint32_t volume, int32_t reason) final { return onEvent(intptr_t(volume), reason); }

 protected:
  Backup* job() const { return job_; }

 private:
  Backup* job_;  // not owned
};

class BackupWriteCallback : public BackupCallBack {
 public:
  using BackupCallBack::BackupCallBack;
  // The job's WriteEvent.
  int onEvent(intptr_t argument, int32_t event) override;
};

class BackupReadCallback : public BackupCallBack {
 public:
  using BackupCallBack::BackupCallBack;
  // The job's ReadEvent.
  int onEvent(intptr_t argument, int32_t event) override;
};

}  // namespace DaProcessor
