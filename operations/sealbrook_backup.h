#pragma once
// The application's backup job: the engine also serves the GUI (flag 0x10), the engine's calls
// during the run reach the commit through a delegating callback, the media's events become
// questions to the user through the job's messenger, and the target is described in words.

#include <cstdint>
#include <vector>

#include "core/string.h"
#include "operations/backup_job.h"

namespace Sealbrook {

class Backup : public DaProcessor::Backup {
 public:
  Backup() = default;
  ~Backup() override;

  int32_t EngineFlags() override;
  bool HandOverImage(DaProcessor::Commit* commit) override;
  bool TargetText(Processor::String& text) override;
  int32_t ReadEvent(intptr_t argument, int32_t event) override;
  int32_t WriteEvent(intptr_t argument, int32_t event) override;

  // The text of an archive event 0 to 19; empty for 0 and any other number.
  virtual Processor::String EventText(int32_t event);
  // A medium the user may have to change: a removable drive or a device.
  virtual bool TargetNeedsMedium();

 private:
  // The event put to the user through the job's messenger; 0 when the user chose to go on.
  // overwrite: the question is whether to overwrite the tape.
  int32_t AskEvent(intptr_t argument, int32_t event, bool overwrite);
};

}  // namespace Sealbrook
