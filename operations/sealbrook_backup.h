#pragma once
// The application's backup job: the engine also serves the GUI (capability 0x10), the engine's
// calls during the run reach the commit through the backup's own callback (BackupCallback), the
// media's events become questions to the user through the job's messenger, and the target is
// described in words.

#include <cstdint>

#include "core/string.h"
#include "operations/backup_job.h"

namespace Sealbrook {

// The catalogue slot of an archive event's text, shared by the backup's questions and the
// application's archive callback; 0 for event 0 (no text).
int EventTextSlot(int32_t event);

class Backup : public DaProcessor::Backup {
 public:
  // Answers to the media: go on, append to the tape, give up.
  static constexpr int32_t kGoOn = 0;
  static constexpr int32_t kAppend = 11;
  static constexpr int32_t kGiveUp = 15;

  Backup() = default;
  ~Backup() override;

  int32_t EngineFlags() override;
  // The run body: the base's hand-over with a BackupCallback on the engine's callback stack.
  bool HandOverImage(DaProcessor::Commit* commit) override;
  bool TargetText(Processor::String& text) override;
  // The read side's question: go on or give up.
  int32_t ReadEvent(intptr_t argument, int32_t event) override;
  // The write side's question, by target and event; remembers the medium number.
  int32_t WriteEvent(intptr_t argument, int32_t event) override;

  // The text of an archive event, the application's table; empty for 0.
  virtual Processor::String EventText(int32_t event);
  // A medium the user may have to change: a removable folder or a device.
  virtual bool TargetNeedsMedium();

  // The medium the write side last announced; 0 from the start of a run.
  uint32_t LastMedium() const { return last_medium_; }

 private:
  uint32_t last_medium_ = 0;
};

}  // namespace Sealbrook
