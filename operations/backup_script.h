#pragma once
// Reads a backup job from (section, key, value) triples and writes a job back as triples: the
// header, the sources, the target and the options. Engine thread.

#include <string_view>

#include "core/base_script.h"
#include "core/pair_processor.h"
#include "core/string.h"

namespace DaProcessor {

class Backup;

class BackupScript : public Processor::PairProcessor {
 public:
  // Not owned.
  explicit BackupScript(Backup* job) : job_(job) {}
  virtual ~BackupScript() = default;

  bool Process(std::string_view section, std::string_view key,
               const Processor::String& value) override {
    return Pair(section, key, value);
  }
  // Applies one triple to the job; true when it was accepted or errors are ignored.
  virtual bool Pair(std::string_view section, std::string_view key, const Processor::String& value);
  // Writes header, sources, target and options, stopping at the first part that fails.
  bool Store(Processor::BaseScript& writer) override;
  virtual bool InitEngine();

  void set_ignore_errors(bool ignore) { ignore_errors_ = ignore; }

 private:
  Backup* job_;
  bool ignore_errors_ = false;
};

}  // namespace DaProcessor
