#include "fsproc/generic/partition_api.h"

#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

const char kSourceDriveNotSpecified[] = "\001Internal error: source drive not specified";
const char kDestinationDriveNotSpecified[] = "\001Internal error: destination drive not specified";
const char kMergeFolderNotSpecified[] = "\001Internal error: merge directory name not specified";
const char kUnexpectedResizeRequired[] = "\001Internal error: unexpected ResizeRequired exception";
const char kRecordMissing[] = "\001Internal error: record missing for the partition operation";

constexpr uint32_t kLabelCopyFlags = kOpenSource | kLoadSource | kCreateTarget | kCopyToTarget;

bool Has(uint32_t flags, uint32_t bits) { return (flags & bits) != 0; }

// The records a flag word works on must be there; a missing one is the caller's mistake.
void CheckRecords(uint32_t flags, const FormatParameters* format, const PartitionParameters* source,
                  const PartitionParameters* second, const PartitionParameters* target,
                  const NumberArray* bounds, const Bitmap* bitmap) {
  // A merge opens its second source as it opens the first.
  const bool secondWithoutDrive = Has(flags, kMergeSources) && second && !second->disk;
  if ((Has(flags, kOpenSource | kBindAndUpdateBoot) && (!source || !source->disk)) ||
      (Has(flags, kOpenSource) && secondWithoutDrive)) {
    throw Error(kSourceDriveNotSpecified);
  }
  const bool opensSource = Has(flags, kOpenSource | kDescribeSource);
  const bool mergeCopy = Has(flags, kMergeSources) && Has(flags, kCopyToTarget);
  const bool missing =
      ((Has(flags, kWriteLabel | kCreateTarget | kBindAndUpdateBoot) || mergeCopy) && !format) ||
      (Has(flags, kWriteLabel | kCreateTarget) && !target) || (opensSource && !source) ||
      (Has(flags, kMergeSources) && !second) ||
      (Has(flags, kWriteLabel | kCopyToTarget | kBindAndUpdateBoot | kFillBitmap | kMergeSources) &&
       !opensSource) ||
      (Has(flags, kFillBitmap) && (!bounds || !bitmap));
  if (missing) throw Error(kRecordMissing);
}

bool IsEmpty(const char16_t* text) { return !text || text[0] == 0; }

// format may be null when the merge is not copied: only the copy names a folder.
std::unique_ptr<FSProcessor> OpenMergedSources(uint32_t flags, const FormatParameters* format,
                                               PartitionParameters& first,
                                               PartitionParameters& second,
                                               PartitionParameters* target) {
  const char16_t* folder = nullptr;
  if (Has(flags, kCopyToTarget)) {
    if (IsEmpty(format->mergeFolder)) throw Error(kMergeFolderNotSpecified);
    folder = format->mergeFolder;
  }
  std::unique_ptr<FSProcessor> firstProcessor = OpenSourceProcessor(flags, first, target, format);
  std::unique_ptr<FSProcessor> secondProcessor = OpenSourceProcessor(flags, second, target, format);
  FSProcessor& merger = *firstProcessor;
  return merger.Merge(std::move(firstProcessor), std::move(secondProcessor), folder);
}

// Runs operation and, when it fails after the processor has written, tells the caller that
// the partition has changed.
template <class Operation>
void MarkChangedOnFailure(const FSProcessor& processor, uint8_t* changed, Operation&& operation) {
  try {
    operation();
  } catch (...) {
    if (changed && processor.sectorsWritten != 0) *changed = 1;
    throw;
  }
}

void WriteLabel(FSProcessor& source, const FormatParameters& format, PartitionParameters& target,
                uint8_t* changed) {
  MarkChangedOnFailure(source, changed, [&] { source.SetVolumeLabel(format); });
  PartitionParameters scratch;
  source.GetParameters(scratch);
  target.label = scratch.label;
}

void PlaceTarget(FSProcessor& processor, uint32_t flags, const FormatParameters& format,
                 const PartitionParameters* source, const PartitionParameters& target) {
  if (!Has(flags, kFormatTarget | kCopyToTarget)) {
    processor.SetPlacement(nullptr, target.sectorSize, 0, target.regionSectors, nullptr, nullptr,
                           nullptr);
    return;
  }
  if (!target.disk) throw Error(kDestinationDriveNotSpecified);
  const CancelFlag* cancel = Has(flags, kCopyToTarget) ? source->cancelFlag : target.cancelFlag;
  processor.SetPlacement(target.disk, target.sectorSize, target.startSector, target.regionSectors,
                         cancel, format.progressCallback, nullptr);
}

bool Overlap(const FSProcessor& a, const FSProcessor& b) {
  return a.disk == b.disk && a.startSector < uint64_t{b.startSector} + b.fsSectors &&
         b.startSector < uint64_t{a.startSector} + a.fsSectors;
}

// A copy onto a region it overlaps must not stop half way: the source is already partly
// overwritten, so a cancel would leave neither file system whole.
void CopyIntoTarget(FSProcessor& target, FSProcessor& source, uint8_t* changed) {
  if (!Overlap(source, target)) {
    target.Resize(source);
    return;
  }
  source.DisableCancel();
  target.DisableCancel();
  MarkChangedOnFailure(target, changed, [&] { target.Resize(source); });
}

void BuildTarget(uint32_t flags, const FormatParameters& format, PartitionParameters* source,
                 FSProcessor* workingSource, PartitionParameters& target, uint8_t* changed) {
  std::unique_ptr<FSProcessor> processor = CreateFSProcessor(format.fsType);
  PlaceTarget(*processor, flags, format, source, target);
  processor->CalculateParameters(format, workingSource);
  if (Has(flags, kFormatTarget)) processor->Format();
  if (Has(flags, kCopyToTarget)) CopyIntoTarget(*processor, *workingSource, changed);
  // A format, copy or restore reports success only once the target holds it for good.
  if (Has(flags, kFormatTarget | kCopyToTarget)) processor->FlushWrites();
  processor->GetParameters(target);
  target.loaded = Has(flags, kDescribeSource) ? source->loaded : 1;
}

// Opens the region's file system as the caller asked: a raw view for a raw copy, the probe
// when the type is only a hint, else the recorded type.
std::unique_ptr<FSProcessor> OpenFromDisk(uint32_t flags, const PartitionParameters& source,
                                          const FormatParameters* format) {
  if (Has(flags, kCreateTarget) && format && format->fsType == kFsNone) {
    std::unique_ptr<FSProcessor> raw = CreateAndReadSuperblock(source, kFsNone);
    raw->SetParameters(source);
    return raw;
  }
  if (source.probe) return ProbeFileSystem(source, source.fsType);
  return CreateAndReadSuperblock(source, source.fsType);
}

std::unique_ptr<FSProcessor> OpenSourceFromDisk(uint32_t flags, PartitionParameters& source,
                                                PartitionParameters* target,
                                                const FormatParameters* format) {
  const bool update = target && !Has(flags, kWriteLabel | kCreateTarget);
  std::unique_ptr<FSProcessor> processor;
  try {
    processor = OpenFromDisk(flags, source, format);
  } catch (const ErrorInSuperblock& error) {
    if (update) target->fsType = error.FsType();
    throw;
  }
  const bool same = source.loaded && processor->GetType() == source.fsType;
  if (update) {
    if (same) {
      *target = source;
    } else {
      processor->GetParameters(*target);
    }
  }
  if (Has(flags, kQuickStatistics | kLoadSource)) {
    processor->ReadControlStructures(flags & kModeMask, same ? &source : nullptr);
  }
  if (Has(flags, kSnapshotSource)) processor->CreateSnapshot();
  if (update) {
    processor->GetParameters(*target);
    if (Has(flags, kLoadSource | kSnapshotSource)) target->loaded = 1;
  }
  return processor;
}

std::unique_ptr<FSProcessor> DescribeSource(uint32_t flags, const PartitionParameters& source,
                                            const FormatParameters* format) {
  uint32_t type = kFsNone;
  if (format && format->fsType != kFsNone) {
    if (Has(flags, kCreateTarget) && source.errorMessage) throw Error(kResizeImpossible);
    type = source.fsType;
  }
  std::unique_ptr<FSProcessor> processor = CreateFSProcessor(type);
  if (Has(flags, kBindAndUpdateBoot)) {
    processor->SetPlacement(source.disk, source.sectorSize, source.startSector,
                            source.regionSectors, source.cancelFlag, nullptr, nullptr);
  }
  processor->SetParameters(source);
  return processor;
}

// ProcessPartition that reports whether it ended in ResizeRequired instead of throwing it.
ErrorText RunUnlessResizeRequired(uint32_t flags, FormatParameters* format,
                                  PartitionParameters* source, PartitionParameters* second,
                                  PartitionParameters* target, uint8_t* changed,
                                  bool& resizeRequired) {
  resizeRequired = false;
  return RunGuarded([&] {
    try {
      ProcessPartition(flags, format, source, second, target, changed, nullptr, nullptr);
    } catch (const ResizeRequired&) {
      resizeRequired = true;
    }
  });
}

// A label that the file system cannot take in place is written by copying the partition onto
// itself with a new layout of its own type. A raw copy cannot write a label, so where no such
// copy can be made the label change fails instead of passing for done.
ErrorText RetryLabelAsCopy(const FormatParameters& format, PartitionParameters& source,
                           PartitionParameters* second, PartitionParameters* target,
                           uint8_t* changed) {
  if (source.fsType == kFsNone) return kUnableToSetVolumeLabel;
  FormatParameters copy;
  ClearFormatParameters(copy);
  copy.fsType = source.fsType;
  copy.labelGiven = format.labelGiven;
  copy.label = format.label;
  if (changed) *changed = 0;
  bool resizeRequired = false;
  ErrorText result = RunUnlessResizeRequired(kLabelCopyFlags, &copy, &source, second, target,
                                             changed, resizeRequired);
  if (resizeRequired || result == kResizeImpossible) return kUnableToSetVolumeLabel;
  return result;
}

}  // namespace

void ProcessPartition(uint32_t flags, FormatParameters* format, PartitionParameters* source,
                      PartitionParameters* second, PartitionParameters* target, uint8_t* changed,
                      NumberArray* bounds, Bitmap* bitmap) {
  CheckRecords(flags, format, source, second, target, bounds, bitmap);
  std::unique_ptr<FSProcessor> working;
  if (Has(flags, kMergeSources)) {
    working = OpenMergedSources(flags, format, *source, *second, target);
  } else if (source) {
    working = OpenSourceProcessor(flags, *source, target, format);
  }
  if (Has(flags, kFillBitmap)) {
    working->GetBitmap(*bitmap);
    working->GetRegionBounds(*bounds);
  }
  if (Has(flags, kWriteLabel)) WriteLabel(*working, *format, *target, changed);
  if (Has(flags, kCreateTarget)) {
    BuildTarget(flags, *format, source, working.get(), *target, changed);
  }
  if (Has(flags, kBindAndUpdateBoot)) {
    working->UpdateBootData(*format);
    working->FlushWrites();
  }
}

ErrorText ProcessPartitionSafe(uint32_t flags, FormatParameters* format,
                               PartitionParameters* source, PartitionParameters* second,
                               PartitionParameters* target, uint8_t* changed) {
  bool resizeRequired = false;
  ErrorText result =
      RunUnlessResizeRequired(flags, format, source, second, target, changed, resizeRequired);
  if (!resizeRequired) return result;
  if (!Has(flags, kWriteLabel) || !format || !source) return kUnexpectedResizeRequired;
  return RetryLabelAsCopy(*format, *source, second, target, changed);
}

std::unique_ptr<FSProcessor> OpenSourceProcessor(uint32_t flags, PartitionParameters& source,
                                                 PartitionParameters* target,
                                                 const FormatParameters* format) {
  if (Has(flags, kOpenSource)) return OpenSourceFromDisk(flags, source, target, format);
  if (Has(flags, kDescribeSource)) return DescribeSource(flags, source, format);
  return nullptr;
}

std::unique_ptr<FSProcessor> CreateAndReadSuperblock(const PartitionParameters& record,
                                                     uint32_t type) {
  if (record.regionSectors == 0) throw Error(kInvalidPartitionSize);
  std::unique_ptr<FSProcessor> processor = CreateFSProcessor(type);
  processor->SetPlacement(record.disk, record.sectorSize, record.startSector, record.regionSectors,
                          record.cancelFlag, nullptr, &record.trackedSectors);
  try {
    processor->ReadSuperblock();
  } catch (ErrorInSuperblock& error) {
    error.SetFsType(processor->GetType());
    throw;
  }
  return processor;
}

std::unique_ptr<FSProcessor> ProbeFileSystem(const PartitionParameters& record, uint32_t hint) {
  auto attempt = [&](uint32_t type) -> std::unique_ptr<FSProcessor> {
    try {
      return CreateAndReadSuperblock(record, type);
    } catch (const InvalidFileSystem&) {
      return nullptr;
    }
  };
  if (hint != kFsNone) {
    if (auto processor = attempt(hint)) return processor;
  }
  for (uint32_t type = 1; type < kFsTypeCount; ++type) {
    if (type == hint) continue;
    if (auto processor = attempt(type)) return processor;
  }
  if (hint != kFsNone) throw InvalidFileSystem();
  return CreateAndReadSuperblock(record, kFsNone);
}

}  // namespace resizer
