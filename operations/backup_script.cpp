#include "operations/backup_script.h"

namespace DaProcessor {

bool BackupScript::Pair(std::string_view /*section*/, std::string_view /*key*/,
                        const Processor::String& /*value*/) {
  return ignore_errors_;
}

bool BackupScript::Store(Processor::BaseScript& /*writer*/) { return false; }

bool BackupScript::InitEngine() { return job_ != nullptr; }

}  // namespace DaProcessor
