// The layout of a new or copied volume: cluster size, fixed system area, log and free space.

#include <algorithm>

#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kBadRecordNumber[] = "\001Internal error: invalid FILE record number in FileFirstBlock";

bool IsClusterSize(uint32_t sectors) {
  return sectors != 0 && sectors <= 128 && (sectors & (sectors - 1)) == 0;
}

uint32_t Log2(uint32_t v) {
  uint32_t log = 0;
  while ((1u << log) < v) ++log;
  return log;
}

uint32_t CeilDiv(uint64_t a, uint64_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// The first cluster of the MFT mirror, the last piece of the fixed area, for clusters of g
// sectors.
uint32_t MirrorStartFor(uint32_t g) { return 7 / g + 70 / g + 256 / g + 31 / g + 6 / g + 5; }

}  // namespace

void NTFSProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* source) {
  if (source) {
    if (sectorSize != kSector) throw Error(kFormatImpossible);
    auto* ntfs = source->GetType() == kFsNtfs ? dynamic_cast<NTFSProcessor*>(source) : nullptr;
    if (!ntfs) throw Error(kResizeImpossible);
    CalculateFromSource(format, *ntfs);
  } else {
    CalculateNewVolume(format);
  }
  CalculateCommon(format, source != nullptr);
}

void NTFSProcessor::CalculateNewVolume(const FormatParameters& format) {
  if (sectorSize != kSector) throw Error(kFormatImpossible);
  uint32_t spc = format.blockSectorsWanted;
  if (spc != 0) {
    if (!IsClusterSize(spc)) throw Error(kFormatImpossible);
  } else if (format.minimalSize || fsSectors < 0x100000) {
    spc = 1;
  } else if (fsSectors < 0x200000) {
    spc = 2;
  } else if (fsSectors < 0x400000) {
    spc = 4;
  } else {
    spc = 8;
  }
  blockSectors = spc;
  recordSize = 2;
  firstRunRecords = 16;
  // A mirror and an MFT shorter than a cluster are refused by other NTFS readers: with clusters
  // above 4 KiB both fill their cluster. The clusters of the layout stay the same.
  const uint32_t recordsPerCluster = spc / recordSize;
  recordCount = std::max(16u, recordsPerCluster);
  mirrorCount = std::max(4u, recordsPerCluster);
  freeRecords = 0;
  requiredClusters.fill(0);
  for (int i = 7 - static_cast<int>(Log2(spc)); i >= 0; --i) {
    const uint32_t g = spc << i;
    requiredClusters[i] = MirrorStartFor(g) + 7 / g;
  }
  mftStart = 6 / spc + 2;
  bootClusters = 6 / spc + 1;
  mirrorStart = MirrorStartFor(spc);
}

void NTFSProcessor::CalculateFromSource(const FormatParameters& format, NTFSProcessor& source) {
  if (source.badBlocks != 0 && source.disk == disk &&
      source.startSector < startSector + regionSectors &&
      startSector < source.startSector + source.fsSectors) {
    throw Error(kBadBlocksResize);
  }
  recordSize = source.recordSize;
  recordCount = source.recordCount;
  freeRecords = source.freeRecords;
  extraLinks = source.extraLinks;
  fileCount = source.fileCount;
  directoryCount = source.directoryCount;
  fileBytes = source.fileBytes;
  flags = source.flags & kNTFSUnrebuildableUnit;
  uint32_t spc = source.blockSectors;
  if (format.blockSectorsWanted != 0) {
    spc = format.blockSectorsWanted;
    if (!IsClusterSize(spc)) throw Error(kResizeImpossible);
  }
  if (spc > source.blockSectors && (source.flags & kNTFSUnrebuildableUnit)) {
    throw Error(kResizeImpossible);
  }
  blockSectors = spc;
  requiredClusters.fill(0);
  if (spc >= source.blockSectors) {
    const uint32_t k = Log2(spc / source.blockSectors);
    for (uint32_t i = 0; i + k <= 7; ++i) requiredClusters[i] = source.requiredClusters[i + k];
  } else {
    const uint32_t k = Log2(source.blockSectors / spc);
    for (uint32_t i = 0; i < 8; ++i) {
      requiredClusters[i] =
          i < k ? source.requiredClusters[0] << (k - i) : source.requiredClusters[i - k];
    }
  }
  bootClusters = CeilDiv(uint64_t{source.bootClusters} * source.blockSectors, spc);
  indexStatistics = source.indexStatistics;
  label = source.label;
  keepStart = format.fsByte;
  if (!format.newVolumeId) std::copy_n(source.volumeId.begin(), 8, volumeId.begin());
}

void NTFSProcessor::CalculateCommon(const FormatParameters& format, bool copy) {
  const ErrorText impossible = copy ? kResizeImpossible : kFormatImpossible;
  const uint32_t spc = blockSectors;
  if (fsSectors <= spc) throw Error(kFormatImpossible);
  const uint32_t baseLog = 4096 / spc;
  const uint32_t n = (fsSectors - 1) / spc;
  const uint32_t bitsPerCluster = spc * 4096;
  const uint32_t b = CeilDiv(n, bitsPerCluster);
  const uint32_t m = CeilDiv(recordCount, bitsPerCluster);
  const uint64_t needed = uint64_t{baseLog} + requiredClusters[0] + m;
  if (n - b < needed) throw Error(impossible);
  if (format.minimalSize) {
    uint64_t d = 1;
    for (uint64_t next; (next = needed + CeilDiv(d, bitsPerCluster)) != d;) d = next;
    blockCount = static_cast<uint32_t>(d);
    fsSectors = blockCount * spc + 1;
    freeBlocks = 0;
    logClusters = baseLog;
  } else {
    uint32_t free = static_cast<uint32_t>(n - needed - b);
    const uint32_t onePercent = std::min(CeilDiv(n, 100), 0x20000 / spc);
    uint32_t extra = std::min(std::max(onePercent, baseLog) - baseLog, CeilDiv(n, 200));
    const uint32_t step = std::max(1u, 32 / spc);
    extra = step * (std::min<uint64_t>(free, uint64_t{extra} + step - 1) / step);
    blockCount = n;
    logClusters = baseLog + extra;
    freeBlocks = free - extra;
  }
  hiddenSectors = startSector - format.hiddenBase;
  if (format.labelGiven) label = format.label;
}

uint32_t NTFSProcessor::FileFirstBlock(uint32_t record) const {
  switch (record) {
    case kMftRecord:
      return mftStart;
    case kMirrorRecord:
      return mirrorStart;
    case kLogFileRecord:
      return requiredClusters[0] + 1;
    case kAttrDefRecord:
      return mftStart + MftClusters() + 256 / blockSectors;
    case kBitmapRecord:
      return requiredClusters[0] + 1 + logClusters;
    case kBootRecord:
      return 0;
    case kUpCaseRecord:
      return mftStart + MftClusters();
    default:
      throw Error(kBadRecordNumber);
  }
}

}  // namespace resizer
