// The safehold target: its archive lives in a backup place and is opened there whole, so
// OpenOutput only says that the job may go on.

#include "operations/backup_target.h"

namespace DaProcessor {

TargetHidden::TargetHidden(const Processor::BrowserItem* place, int32_t value)
    : TargetId(Processor::String()), place_(place ? place->Clone() : nullptr), value_(value) {}

TargetHidden::~TargetHidden() = default;

const BackupPlace* TargetHidden::Place() const { return nullptr; }

std::unique_ptr<o_file> TargetHidden::OpenOutput(bool&, Backup&, int64_t, int32_t&) {
  return nullptr;
}

BackupImageBuilder* TargetHidden::MakeImage(std::unique_ptr<o_file>, bool) { return nullptr; }

void TargetHidden::MarkPlace() {}

}  // namespace DaProcessor
