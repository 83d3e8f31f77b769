// A new label written into a loaded volume: the root directory gets a fresh label entry in place
// of the old ones, and the boot sector's label field the same 11 bytes.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

const char kCycleInFAT[] = "\001Internal error: cycle in internal FAT";

using fat::kSectorBytes;
constexpr uint32_t kLabelBytesOnDisk = 11;
constexpr uint8_t kNoName[] = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
constexpr uint32_t kFat16LabelOffset = 0x2B;
constexpr uint32_t kFat32LabelOffset = 0x47;
constexpr int kDosEpochYear = 1980;
constexpr int kLastDosYear = kDosEpochYear + 127;

// Sector 0's label field; sector keeps the sector as written.
void WriteBootSectorLabel(FATProcessor& volume, AlignedSectors& sector, uint32_t offset) {
  volume.ReadSectors(0, 1, sector.data());
  volume.CopyBootSectorLabel(sector.data() + offset);
  volume.WriteSectors(0, 1, sector.data());
}

// The root chain's cluster indexes, in chain order.
std::vector<uint32_t> RootChain(const FATProcessor& volume) {
  std::vector<uint32_t> chain;
  uint32_t rank = volume.RankOf(volume.rootCluster);
  for (;;) {
    if (chain.size() >= volume.internalFAT.Count()) throw Error(kCycleInFAT);
    chain.push_back(volume.ClusterOfRank(rank));
    if (uint64_t{chain.size()} * volume.blockSectors > fat::kMaxDirectorySectors) {
      throw Error(kNotEnoughMemory);
    }
    const uint32_t link = volume.internalFAT.Get(rank);
    if (link < 3) return chain;
    rank = link - 3;
  }
}

// Reads (write false) or writes the chain's clusters, a run of consecutive clusters at a time.
void TransferChain(FATProcessor& volume, const std::vector<uint32_t>& chain, uint8_t* buffer,
                   bool write) {
  const uint32_t spc = volume.blockSectors;
  size_t first = 0;
  while (first < chain.size()) {
    size_t end = first + 1;
    while (end < chain.size() && chain[end] == chain[end - 1] + 1) ++end;
    const uint32_t sector = volume.dataStart + chain[first] * spc;
    const auto count = static_cast<uint32_t>((end - first) * spc);
    uint8_t* data = buffer + first * spc * kSectorBytes;
    if (write) {
      volume.WriteSectors(sector, count, data);
    } else {
      volume.ReadSectors(sector, count, data);
    }
    first = end;
  }
}

}  // namespace

void FAT16Processor::WriteVolumeLabel() {
  const uint64_t sectorsNeeded =
      (uint64_t{rootEntries} + fat::kEntriesPerSector - 1) / fat::kEntriesPerSector;
  if (sectorsNeeded > rootSectors) throw ResizeRequired();
  const uint32_t rootStart = dataStart - rootSectors;
  const uint32_t entries = rootSectors * fat::kEntriesPerSector;
  std::vector<uint8_t> old(size_t{rootSectors} * kSectorBytes);
  ReadIntoBytes(rootStart, rootSectors, old.data());
  rootBuffer.assign(old.size(), 0);
  ConvertDirectory(old.data(), entries, rootBuffer.data(), entries, nullptr, 0, true);
  WriteFromBytes(rootStart, rootSectors, rootBuffer.data());
  AlignedSectors sector(sectorSize, kSectorBytes);
  WriteBootSectorLabel(*this, sector, kFat16LabelOffset);
}

// The backup boot sector gets the new label too, so that a repair from it does not bring the
// old one back.
void FAT32Processor::WriteVolumeLabel() {
  const std::vector<uint32_t> chain = RootChain(*this);
  const uint64_t entriesPerCluster = uint64_t{fat::kEntriesPerSector} * blockSectors;
  const uint64_t clustersNeeded =
      (uint64_t{rootEntries} + entriesPerCluster - 1) / entriesPerCluster;
  if (chain.size() < clustersNeeded) throw ResizeRequired();
  const size_t bytes = chain.size() * blockSectors * kSectorBytes;
  const auto entries = static_cast<uint32_t>(chain.size() * entriesPerCluster);
  AlignedSectors root(sectorSize, bytes);
  TransferChain(*this, chain, root.data(), false);
  const std::vector<uint8_t> old(root.data(), root.data() + bytes);
  ConvertDirectory(old.data(), entries, root.data(), entries, nullptr, 0, true);
  TransferChain(*this, chain, root.data(), true);
  AlignedSectors sector(sectorSize, kSectorBytes);
  WriteBootSectorLabel(*this, sector, kFat32LabelOffset);
  WriteBackupBootSector(sector.data());
}

// Checkers take 11 blanks in the boot sector for a damaged label; "NO NAME" is the field's
// usual way of saying that there is none.
void FATProcessor::CopyBootSectorLabel(uint8_t* field) const {
  const auto* text = fat::IsBlankLabel(label.data()) ? kNoName : label.data();
  std::memcpy(field, text, kLabelBytesOnDisk);
}

uint32_t FATProcessor::DosTimestamp() {
  if (dosTimestamp != 0) return dosTimestamp;
  const time_t now = CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  // DOS dates count 7 bits of years from 1980; clocks outside that range are clamped.
  const int year = std::clamp(local.tm_year + 1900, kDosEpochYear, kLastDosYear) - kDosEpochYear;
  dosTimestamp = uint32_t(year) << 25 | uint32_t(local.tm_mon + 1) << 21 |
                 uint32_t(local.tm_mday) << 16 | uint32_t(local.tm_hour) << 11 |
                 uint32_t(local.tm_min) << 5 | uint32_t(local.tm_sec / 2);
  return dosTimestamp;
}

}  // namespace resizer
