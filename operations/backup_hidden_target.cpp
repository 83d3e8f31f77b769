// The safehold target: its archive lives in a backup place and is opened there whole, so
// OpenOutput only says that the job may go on.

#include "core/log.h"
#include "files/file_error.h"
#include "imaging/servpart/service_partition.h"
#include "operations/backup_log.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"
#include "operations/callback.h"

namespace DaProcessor {
namespace {

constexpr int kNoPlaceSlot = 828;

// Stands for the output that the safehold opens later; nothing can be written through it.
class SafeholdMarker : public o_file {
 public:
  void write(const void*, uint32_t, uint32_t& done) override {
    done = 0;
    last_error = fe_not_supported;
  }
  void flush() override {}
};

}  // namespace

TargetHidden::TargetHidden(const BackupPlace* place, int32_t value)
    : TargetId(Processor::String()), place_(place ? place->Clone() : nullptr), value_(value) {}

TargetHidden::~TargetHidden() = default;

const BackupPlace* TargetHidden::Place() const { return place_.get(); }

std::unique_ptr<o_file> TargetHidden::OpenOutput(bool&, Backup&, int64_t, int32_t&) {
  return std::make_unique<SafeholdMarker>();
}

BackupImageBuilder* TargetHidden::MakeImage(std::unique_ptr<o_file>, bool append) {
  if (!place_) place_ = FirstBackupPlace();
  rio_dir* directory = place_ ? place_->Directory() : nullptr;
  if (!directory) {
    LogBackup(Processor::kLogError, kLogNoBackupPlace, kNoPlaceSlot);
    return nullptr;
  }
  KeepImage(backupmedia::OpenServicePartitionArchive(directory, append));
  return Image();
}

void TargetHidden::MarkPlace() {
  if (!place_) return;
  PushEngineSelection2();
  ExcludePlaceFromBackup(*place_);
  PopEngineSelection2();
}

}  // namespace DaProcessor
