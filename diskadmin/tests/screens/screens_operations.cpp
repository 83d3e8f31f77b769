#include "diskadmin/tests/screens/screens_operations.h"

#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/tests/screens/screens_app.h"
#include "diskadmin/tests/screens/screens_dialogs.h"
#include "diskadmin/tests/screens/screens_engine.h"
#include "operations/engine_seam.h"

namespace screens {
namespace {

using namespace engine;

int command(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }

intptr_t query(int id) { return DaProcessor::Engine().Query(id); }

}  // namespace

ScreenOperation::ScreenOperation(uint32_t id, FXVDaProcessor* processor,
                                 ScreensApp& application)
    : FXVDaOperation(id, processor), application(application) {}

int32_t ScreenOperation::update(FXObject* sender, void*) {
  return enableSender(sender, currentHolder() != nullptr);
}

const FXVDaHolder* ScreenOperation::currentHolder() const {
  const auto* holder = daItemAs<FXVDaHolder>(getDaProcessor()->getBrowser()->getCurrentItem());
  return holder != nullptr && takesKind(holder->getKind()) ? holder : nullptr;
}

void ScreenOperation::finish() {
  FXVDaOperation::finish();
  application.reportBlocks();
}

bool CreateOperation::takesKind(int32_t kind) const {
  return kind == FXVDaBrowserItem::KindUnallocated;
}

// A primary over the whole free region, which the dialog then edits.
int32_t CreateOperation::execute(void*) {
  const FXVDaHolder* region = currentHolder();
  if (region == nullptr) return 0;
  FXVDaProcessor& processor = *getDaProcessor();
  if (!processor.prepareCreate(region->disk, region->startSector)) return 0;
  command(kRecording, 0);
  command(kBeginCreate, 0);
  command(kTargetDisk, region->disk);
  command(kRequestedStart, region->startSector);
  command(kWantPrimary, 1);
  command(kFsKind, kFirstOfferedKind);
  // The region's start and end move to the engine's alignment: a cylinder places the partition,
  // whose size then grows to the largest the engine allows there.
  command(kRequestedSize, kCylinderSectors);
  command(kRequestedSize, query(kLargestSize));
  const bool accepted = runCreateDialog(application, *this);
  if (accepted) processor.applyCreate();
  finish();
  return accepted ? 1 : 0;
}

bool PartitionOperation::takesKind(int32_t kind) const {
  return kind == FXVDaBrowserItem::KindPrimary || kind == FXVDaBrowserItem::KindLogical;
}

// The partition keeps its own file system: the engine then offers the sizes it can resize to.
int32_t ResizeOperation::execute(void*) {
  const FXVDaHolder* partition = currentHolder();
  if (partition == nullptr) return 0;
  FXVDaProcessor& processor = *getDaProcessor();
  // The file system examined first: only then does the engine know the sizes it can take.
  command(kSelectPartition, partition->partition);
  command(kLockPartition, 1);
  application.runEngineCommand(kExamine, 1);
  command(kLockPartition, 0);
  const bool prepared = processor.prepareResize(partition->partition);
  if (!prepared) {
    finish();
    return 0;
  }
  command(kRecording, 0);
  command(kFsKind, query(kFsKind));
  const bool accepted = runResizeDialog(application, *this);
  if (accepted) processor.applyResize();
  finish();
  return accepted ? 1 : 0;
}

int32_t DeleteOperation::execute(void*) {
  const FXVDaHolder* partition = currentHolder();
  if (partition == nullptr) return 0;
  FXVDaProcessor& processor = *getDaProcessor();
  const bool prepared = processor.prepareDelete(partition->partition);
  if (prepared) processor.applyDelete();
  finish();
  return prepared ? 1 : 0;
}

}  // namespace screens
