#include "wizards/restore/check_disk_op.h"

#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "operations/engine_seam.h"

namespace check_disk_op {

// Command 24's value that checks the file system of the selected partition.
constexpr int32_t kCheckFileSystem = 1;

}  // namespace check_disk_op

CheckDiskOp::CheckDiskOp(FXVDaApp* app, intptr_t partitionHandle, bool firstOfBatch)
    : application(app), partition(partitionHandle), first(firstOfBatch ? 1 : 0) {}

void CheckDiskOp::describe(Processor::String& text) {
  const char16_t* description = CatalogText(DescriptionText);
  text = Processor::String(description != nullptr ? description : u"");
}

bool CheckDiskOp::execute() {
  // Only a commit the user follows in its pending dialog checks; a replay without one stops here.
  if (application == nullptr || application->getPendingDialog() == nullptr) return false;
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  // The restores queued before the batch's first check reach the disks before anything is read.
  if (first != 0) engine.Command(da_cmd::kCheckpoint, 0);
  engine.Command(da_cmd::kSelectPartitionByHandle, partition);
  const auto* text = reinterpret_cast<const char16_t*>(engine.Query(da_qry::kVolumeUsersNext));
  name = FXUnicodeString::fromUtf16(text != nullptr ? text : u"");
  application->runEngineCommand(da_cmd::kProbeFileSystem, check_disk_op::kCheckFileSystem);
  return true;
}
