#pragma once
// A consumer of name/value pairs. Scripts (core/base_script.h) hand it the pairs they read and ask
// it to write its own pairs back through their element operations. Scripts neither own nor delete
// their processors, so there is no virtual destructor; the caller keeps a processor alive while a
// script holds it. One thread at a time.

#include <string_view>

#include "core/string.h"

namespace Processor {

class BaseScript;

class PairProcessor {
 public:
  // section and name are byte texts; section is empty for unsectioned pairs. True takes the pair
  // and lets delivery go on; false stops it.
  virtual bool Process(std::string_view section, std::string_view name, const String& value) = 0;
  // Writes this processor's pairs into script's document; false means failure.
  virtual bool Store(BaseScript& script) = 0;

  // The script this processor was last put into; null before that. Not owned.
  BaseScript* GetOwner() const { return owner_; }

 protected:
  PairProcessor() = default;
  PairProcessor(const PairProcessor&) = default;
  PairProcessor& operator=(const PairProcessor&) = default;
  ~PairProcessor() = default;

 private:
  friend class BaseScript;
  BaseScript* owner_ = nullptr;
};

// Takes the pair named "process_guid" as the process GUID (core/process_guid.h) and ignores the
// rest; stores nothing.
class PairProcessGUID : public PairProcessor {
 public:
  bool Process(std::string_view section, std::string_view name, const String& value) override;
  bool Store(BaseScript& script) override;
};

}  // namespace Processor
