// The NTFS processor's small slots: registration, parameters, boot data, label and bitmap.

#include "fsproc/ntfs/ntfs_processor.h"

#include <algorithm>
#include <cstring>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kInvalidSectorSize[] = "\001Internal error: invalid NTFS sector size";
const char kInvalidInformation[] = "\001Internal error: invalid NTFS partition information";

std::unique_ptr<FSProcessor> CreateNTFSProcessor() { return std::make_unique<NTFSProcessor>(); }

// The label's bytes without trailing zero characters.
uint32_t LabelLength(const std::array<uint8_t, kLabelBytes>& label) {
  uint32_t length = kLabelBytes;
  while (length >= 2 && label[length - 1] == 0 && label[length - 2] == 0) length -= 2;
  return length;
}

}  // namespace

NTFSProcessor::NTFSProcessor() = default;
NTFSProcessor::~NTFSProcessor() = default;

void RegisterNTFSProcessor() { SetFSProcessorCreator(kFsNtfs, CreateNTFSProcessor); }

void NTFSProcessor::GetParameters(PartitionParameters& parameters) {
  FSProcessor::GetParameters(parameters);
  const uint32_t clusterSectors = blockCount * blockSectors;
  parameters.fsSectors = clusterSectors + (clusterSectors < fsSectors && !middleBackup ? 1 : 0);
  parameters.metaStart = bootClusters * blockSectors;
  parameters.recordSize = recordSize * kSector;
  parameters.recordCount = recordCount;
  parameters.fsWordC = freeRecords;
  parameters.unixCounts[0] = extraLinks;
  parameters.fsWordD = logClusters;
  for (uint32_t i = 0; i < 8; ++i) {
    if ((uint64_t{blockSectors} << i) <= 128) parameters.fsData[i] = requiredClusters[i];
  }
  for (uint32_t i = 0; i < indexStatistics.size(); ++i) {
    parameters.fsData[8 + i] = indexStatistics[i];
  }
  parameters.fsData[15] = middleBackup;
}

void NTFSProcessor::SetParameters(const PartitionParameters& parameters) {
  FSProcessor::SetParameters(parameters);
  if (parameters.sectorSize != kSector) throw Error(kInvalidSectorSize);
  if (parameters.regionSectors < fsSectors) throw Error(kInvalidInformation);
  fsSectors = parameters.regionSectors;
  recordSize = parameters.recordSize / kSector;
  recordCount = parameters.recordCount;
  freeRecords = parameters.fsWordC;
  extraLinks = parameters.unixCounts[0];
  logClusters = parameters.fsWordD;
  bootClusters = parameters.metaStart / blockSectors;
  for (uint32_t i = 0; i < 8; ++i) requiredClusters[i] = parameters.fsData[i];
  for (uint32_t i = 0; i < indexStatistics.size(); ++i) {
    indexStatistics[i] = parameters.fsData[8 + i];
  }
  middleBackup = static_cast<uint8_t>(parameters.fsData[15]);
}

void NTFSProcessor::UpdateBootData(const FormatParameters& format) {
  AlignedSectors sector(kSector, kSector);
  ReadSectors(0, 1, sector.data());
  if (!format.noBootFix) {
    Put32(sector.data(), kBootGeometry, GetGeometryWord());
    Put32(sector.data(), kBootHiddenSectors, startSector - format.hiddenBase);
    WriteSectors(0, 1, sector.data());
  }
  const uint32_t backup = middleBackup ? blockSectors * (blockCount / 2) : fsSectors - 1;
  WriteSectors(backup, 1, sector.data());
}

void NTFSProcessor::SetVolumeLabel(const FormatParameters& format) {
  LoadMFT();
  if (!format.labelGiven) return;
  DisableCancel();
  WriteVolumeLabel(format.label);
}

void NTFSProcessor::WriteVolumeLabel(const std::array<uint8_t, kLabelBytes>& newLabel) {
  FileRecord record(*this);
  record.Read(kVolumeRecord);
  uint8_t* name = record.FindAttr(kVolumeName);
  if (!name || AttributeIsNonResident(name)) throw Error(kUnableToSetVolumeLabel);
  const uint32_t length = LabelLength(newLabel);
  const uint32_t offset = static_cast<uint32_t>(name - record.Data());
  const uint32_t valueOffset = U16(name, kAttrValueOffset);
  try {
    name = record.ResizeAttr(offset, valueOffset + length, false);
  } catch (const FullCopyingRequired&) {
    throw Error(kUnableToSetVolumeLabel);
  }
  Put32(name, kAttrValueLength, length);
  std::memcpy(name + valueOffset, newLabel.data(), length);
  record.Save();
  label.fill(0);
  std::memcpy(label.data(), newLabel.data(), length);
}

// The mirror keeps the first records as they are in the MFT; readers refuse a volume whose
// copies differ.
void NTFSProcessor::WriteRecordBytes(uint32_t number, const uint8_t* bytes, bool withMirror) {
  const uint32_t spc = blockSectors;
  uint64_t sector = uint64_t{number} * recordSize;
  uint32_t remaining = recordSize;
  const uint8_t* from = bytes;
  while (remaining) {
    uint64_t left = 0;
    const int64_t lcn = mftRunlist.Lookup(sector / spc, &left);
    if (lcn < 0) throw Error(kInvalidFileReference);
    const auto within = static_cast<uint32_t>(sector % spc);
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(remaining, left * spc - within));
    WriteSectors(static_cast<uint32_t>(lcn) * spc + within, count, from);
    from += count * kSector;
    sector += count;
    remaining -= count;
  }
  if (withMirror && number < mirrorCount)
    WriteSectors(mirrorStart * spc + number * recordSize, recordSize, bytes);
}

void NTFSProcessor::GetBitmap(Bitmap& used) { std::swap(used, clusterBitmap); }

}  // namespace resizer
