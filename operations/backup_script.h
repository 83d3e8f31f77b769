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
  // A backup list is outside input: only its header, display name and sources are applied; its
  // target and options are taken and dropped, and a "place" source is refused.
  void set_reading_list(bool reading) { reading_list_ = reading; }

 private:
  bool SourcePair(std::string_view key, const Processor::String& value);
  bool AddDisk(const Processor::String& value);
  bool TargetPair(std::string_view key, const Processor::String& value);
  void OptionPair(std::string_view key, const Processor::String& value);
  bool StoreHeader(Processor::BaseScript& writer);
  bool StoreSources(Processor::BaseScript& writer);
  bool StoreTarget(Processor::BaseScript& writer);
  bool StoreOptions(Processor::BaseScript& writer);

  Backup* job_;
  bool ignore_errors_ = false;
  bool reading_list_ = false;
};

}  // namespace DaProcessor
