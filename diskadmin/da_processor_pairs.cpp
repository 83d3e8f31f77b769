// The prepare/apply pairs of the processor. Every apply reads its values before it changes
// anything, then journals its edits as one group named by its mark.

#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_processor_engine.h"

using diskadmin::command;
using diskadmin::daQuery;

namespace {

// Catalogue texts that name each operation in the journal.
enum : int32_t {
  MarkResize = 2457,
  MarkFsWord = 2440,
  MarkFormat = 2451,
  MarkEditInPlace = 2455,
  MarkCopy = 2446,
  MarkLabel = 2441,
  MarkDriveLetter = 2442,
  MarkConvert = 2445,
  MarkHide = 2452,
  MarkUnhide = 2460,
  MarkDelete = 2450,
  MarkSetActive = 2458,
  MarkTypeByte = 2443,
  MarkCreate = 2461,
  MarkEraseDisk = 2444,
  MarkClusterSize = 2456,
};

intptr_t clusterSizeToKeep() {
  const intptr_t size = daQuery(da_qry::kBlockSectors);
  return daQuery(da_qry::kPendingBlockSectors) != 0 ? size : 0;
}

}  // namespace

template <class Edits>
void FXVDaProcessor::applyInFrame(const Frame& frame, Edits&& edits) {
  openFrame(frame);
  edits();
  closeFrame();
}

bool FXVDaProcessor::prepareResize(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  endEditAndReadState();
  return dropUnacceptedKind();
}

void FXVDaProcessor::applyResize() {
  const intptr_t size = daQuery(da_qry::kResultSize);
  const intptr_t start = daQuery(da_qry::kResultStart);
  applyInFrame({.markText = MarkResize, .locate = true}, [&] {
    command(da_cmd::kRequestedStart, start);
    command(da_cmd::kRequestedSize, size);
  });
  tellBrowser(true);
}

bool FXVDaProcessor::prepareRootEntries(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  endEditAndReadState();
  return true;
}

void FXVDaProcessor::applyRootEntries() {
  const intptr_t entries = daQuery(da_qry::kRootDirEntries);
  applyInFrame({.markText = MarkResize}, [&] { command(da_cmd::kRootDirEntries, entries); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareFsWord(intptr_t partition) { return prepareRootEntries(partition); }

void FXVDaProcessor::applyFsWord() {
  const intptr_t word = daQuery(da_qry::kFsWordB);
  applyInFrame({.markText = MarkFsWord}, [&] { command(da_cmd::kFsWordBWanted, word); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareFormat(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  int32_t kind = int32_t(daQuery(da_qry::kFsType));
  if (kind == 0) kind = fs_kind_from_part_type(uint8_t(daQuery(da_qry::kPartitionType)));
  const FXUnicodeString label = volumeLabelText();
  command(da_cmd::kSetUserValue, daQuery(da_qry::kReplacesFileSystem));
  command(da_cmd::kReplaceFileSystem, kind);
  command(da_cmd::kEndEdit, 0);
  readState();
  setVolumeLabelText(label);
  return dropUnacceptedKind();
}

void FXVDaProcessor::applyFormat() {
  const FXUnicodeString label = volumeLabelText();
  const intptr_t kind = daQuery(da_qry::kFsType);
  const intptr_t clusterSize = clusterSizeToKeep();
  applyInFrame({.markText = MarkFormat, .locate = true}, [&] {
    command(da_cmd::kReplaceFileSystem, kind);
    command(da_cmd::kEndEdit, 0);
    setVolumeLabelText(label);
    command(da_cmd::kBlockSectorsWanted, clusterSize);
  });
  tellBrowser(true);
}

bool FXVDaProcessor::prepareCopy(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  command(da_cmd::kProbeFileSystem, 0);
  readState();
  return true;
}

void FXVDaProcessor::applyCopy(bool inPlace) {
  const intptr_t disk = daQuery(da_qry::kCurrentDisk);
  const intptr_t start = daQuery(da_qry::kResultStart);
  const intptr_t size = daQuery(da_qry::kResultSize);
  const intptr_t primary = daQuery(da_qry::kIsPrimary);
  applyInFrame({.markText = inPlace ? MarkEditInPlace : MarkCopy, .locate = true}, [&] {
    if (inPlace) {
      command(da_cmd::kEndEdit, 1);
    } else {
      command(da_cmd::kBeginCopy, 1);
    }
    command(da_cmd::kTargetDisk, disk);
    command(da_cmd::kRequestedStart, start);
    command(da_cmd::kRequestedSize, size);
    command(da_cmd::kWantPrimary, primary);
  });
  tellBrowser(true);
}

bool FXVDaProcessor::prepareLabel(intptr_t partition) {
  command(da_cmd::kSelectPartitionByHandle, partition);
  const bool unlocked = daQuery(da_qry::kVolumeUsersNext) != 0 && daQuery(da_qry::kFsTypeByte) != 0;
  if (!unlocked && !selectAndLockPartition(partition)) return false;
  readState();
  return true;
}

void FXVDaProcessor::applyLabel() {
  const FXUnicodeString label = volumeLabelText();
  applyInFrame({.markText = MarkLabel}, [&] { setVolumeLabelText(label); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareDriveLetter(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  readState();
  return true;
}

void FXVDaProcessor::applyDriveLetter() {
  const intptr_t letter = daQuery(da_qry::kDriveLetter);
  applyInFrame({.markText = MarkDriveLetter}, [&] { command(da_cmd::kSetDriveLetter, letter); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareConvert(intptr_t partition) { return prepareRootEntries(partition); }

void FXVDaProcessor::applyConvert() {
  const int32_t kind = int32_t(daQuery(da_qry::kFsType));
  const int32_t primary = int32_t(daQuery(da_qry::kIsPrimary));
  const FXVDaProcessorState& before = snapshot();
  const bool kindChanged = kind != before.fsKind;
  const bool primaryChanged = primary != before.primary;
  const FXUnicodeString label = before.label;
  applyInFrame({.markText = MarkConvert}, [&] {
    if (kindChanged || primaryChanged) command(da_cmd::kEndEdit, 0);
    if (kindChanged) {
      command(da_cmd::kFsType, kind);
      setVolumeLabelText(label);
    }
    if (primaryChanged) command(da_cmd::kWantPrimary, primary);
  });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareHide(intptr_t partition) { return prepareDriveLetter(partition); }

void FXVDaProcessor::applyHide() {
  applyInFrame({.markText = MarkHide}, [] { command(da_cmd::kSetHideState, 1); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareUnhide(intptr_t partition) { return prepareDriveLetter(partition); }

void FXVDaProcessor::applyUnhide() {
  applyInFrame({.markText = MarkUnhide}, [] { command(da_cmd::kSetHideState, 0); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareDelete(intptr_t partition) { return prepareDriveLetter(partition); }

void FXVDaProcessor::applyDelete() {
  const uint64_t start = uint32_t(daQuery(da_qry::kStart));
  const uint64_t size = uint32_t(daQuery(da_qry::kSize));
  const intptr_t userOperation = daQuery(da_qry::kUserWord);
  applyInFrame({.markText = MarkDelete, .locate = true}, [&] {
    if (userOperation != 0) command(da_cmd::kWipe, userOperation);
    command(da_cmd::kRemovePartition, 0);
  });
  // The region that took the deleted extent's place: the one holding its middle sector.
  command(da_cmd::kSelectBySector, intptr_t(start + size / 2));
  tellBrowser(true);
}

bool FXVDaProcessor::prepareSetActive(intptr_t partition) {
  command(da_cmd::kSelectPartitionByHandle, partition);
  if (command(da_cmd::kLockDiskRoot, 1) == 0) return false;
  readState();
  return true;
}

void FXVDaProcessor::applySetActive() {
  applyInFrame({.markText = MarkSetActive, .finishFirst = false},
               [] { command(da_cmd::kSetActive, 1); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareTypeByte(intptr_t partition) { return prepareDriveLetter(partition); }

void FXVDaProcessor::applyTypeByte() {
  const intptr_t type = daQuery(da_qry::kPartitionType);
  applyInFrame({.markText = MarkTypeByte}, [&] { command(da_cmd::kSetPartitionType, type); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareCreate(intptr_t disk, intptr_t start) {
  command(da_cmd::kSelectDisk, disk);
  command(da_cmd::kSelectBySector, start);
  if (command(da_cmd::kLockDiskRoot, 1) == 0) return false;
  readState();
  return true;
}

void FXVDaProcessor::applyCreate() {
  const intptr_t userOperation = daQuery(da_qry::kUserWord);
  applyInFrame({.markText = MarkCreate, .selectDisk = true}, [&] {
    command(da_cmd::kSelectBySector, snapshot().start);
    command(da_cmd::kWipe, userOperation);
  });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareEraseDisk(intptr_t disk) {
  command(da_cmd::kSelectDisk, disk);
  if (command(da_cmd::kLockDiskPartitions, 1) == 0) return false;
  readState();
  return true;
}

void FXVDaProcessor::applyEraseDisk() {
  const intptr_t method = daQuery(da_qry::kUserWord);
  applyInFrame({.markText = MarkEraseDisk, .selectDisk = true},
               [&] { command(da_cmd::kEraseDisk, method); });
  tellBrowser(false);
}

bool FXVDaProcessor::prepareClusterSize(intptr_t partition) {
  if (!selectAndLockPartition(partition)) return false;
  command(da_cmd::kProbeFileSystem, 1);
  readState();
  return true;
}

void FXVDaProcessor::applyClusterSize() {
  const intptr_t clusterSize = clusterSizeToKeep();
  applyInFrame({.markText = MarkClusterSize},
               [&] { command(da_cmd::kBlockSectorsWanted, clusterSize); });
  tellBrowser(false);
}
