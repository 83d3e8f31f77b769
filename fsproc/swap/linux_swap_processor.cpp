#include "fsproc/swap/linux_swap_processor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

using namespace swap;

const char kOldSignature[] = "SWAP-SPACE";
const char kNewSignature[] = "SWAPSPACE2";
// The old header's bitmap ends where its signature begins.
constexpr uint32_t kOldBitmapBits = kSignature * 8;

std::unique_ptr<FSProcessor> CreateLinuxSwapProcessor() {
  return std::make_unique<LinuxSwapProcessor>();
}

uint32_t Get32(const uint8_t* page, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(page + offset);
}

bool SignatureIs(const uint8_t* page, const char* signature) {
  return std::memcmp(page + kSignature, signature, kSignatureBytes) == 0;
}

bool BitIsSet(const uint8_t* bits, uint32_t i) { return (bits[i / 8] >> (i % 8) & 1) != 0; }

// Sectors per page for a sector size that divides the page, else 0.
uint32_t SectorsPerPage(uint32_t sectorSize) {
  if (sectorSize == 0 || kPageBytes % sectorSize != 0) return 0;
  return kPageBytes / sectorSize;
}

}  // namespace

void RegisterLinuxSwapProcessor() { SetFSProcessorCreator(kFsLinuxSwap, CreateLinuxSwapProcessor); }

LinuxSwapProcessor::LinuxSwapProcessor() {
  directoryCount = 0;
  volumeId.fill(0);
}

void LinuxSwapProcessor::ReadSuperblock() {
  blockSectors = SectorsPerPage(sectorSize);
  if (blockSectors == 0 || fsSectors < blockSectors) throw InvalidFileSystem();
  AlignedSectors page(sectorSize, kPageBytes);
  ReadSectors(0, blockSectors, page.data());
  if (SignatureIs(page.data(), kOldSignature)) {
    ReadOldHeader(page.data());
  } else if (SignatureIs(page.data(), kNewSignature)) {
    ReadNewHeader(page.data());
  } else {
    throw InvalidFileSystem();
  }
  freeBlocks = blockCount - badBlocks - 1;
  if (freeBlocks == 0) throw InvalidFileSystem();
  const uint64_t sectors = uint64_t{blockCount} * blockSectors;
  if (sectors > regionSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  fsSectors = static_cast<uint32_t>(sectors);
}

// Bit i of the page tells whether page i is usable; bit 0 is the header itself.
void LinuxSwapProcessor::ReadOldHeader(const uint8_t* page) {
  uint32_t lastPage = 0;
  for (uint32_t i = kOldBitmapBits - 1; i >= 1; --i) {
    if (BitIsSet(page, i)) {
      lastPage = i;
      break;
    }
  }
  blockCount = lastPage + 1;
  badBlocks = 0;
  for (uint32_t i = 1; i <= lastPage; ++i) badBlocks += BitIsSet(page, i) ? 0 : 1;
}

void LinuxSwapProcessor::ReadNewHeader(const uint8_t* page) {
  const uint32_t version = Get32(page, kVersion);
  // A later version is a swap area all the same: the probe must not take it for another type.
  if (version > 1) throw Error(kUnsupportedFsVersion);
  const uint32_t lastPage = Get32(page, kLastPage);
  const uint32_t badCount = Get32(page, kBadPageCount);
  if (version == 0 || lastPage == 0 || lastPage == 0xFFFFFFFF || badCount > kMaxBadPages) {
    throw InvalidFileSystem();
  }
  std::vector<uint32_t> bad(badCount);
  for (uint32_t i = 0; i < badCount; ++i) bad[i] = Get32(page, kBadPages + 4 * i);
  std::sort(bad.begin(), bad.end());
  const bool listValid =
      std::all_of(bad.begin(), bad.end(), [&](uint32_t p) { return p != 0 && p <= lastPage; }) &&
      std::adjacent_find(bad.begin(), bad.end()) == bad.end();
  if (!listValid) throw InvalidFileSystem();
  blockCount = lastPage + 1;
  badBlocks = badCount;
  std::copy_n(page + kIdentity, kIdentityBytes, identity.begin());
}

void LinuxSwapProcessor::ReadControlStructures(uint32_t, const PartitionParameters*) {}

void LinuxSwapProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* source) {
  if (source && source->GetType() != GetType()) throw Error(kResizeImpossible);
  const uint32_t perPage = SectorsPerPage(sectorSize);
  if (perPage == 0) throw Error(kFormatImpossible);
  if (format.blockSectorsWanted != 0 && format.blockSectorsWanted != perPage) {
    throw Error(kFormatImpossible);
  }
  const uint32_t pages = std::min(fsSectors / perPage, format.minimalSize ? 2 : kMaxPages);
  if (pages < 2) throw Error(kFormatImpossible);
  blockSectors = perPage;
  blockCount = pages;
  freeBlocks = pages - 1;
  fsSectors = pages * perPage;
}

// The source's pages hold nothing to keep; only its identity goes into the new header.
void LinuxSwapProcessor::Resize(FSProcessor& source) {
  if (const auto* swapSource = dynamic_cast<const LinuxSwapProcessor*>(&source)) {
    identity = swapSource->identity;
  }
  Format();
}

void LinuxSwapProcessor::Format() {
  sectorsToCopy = blockSectors;
  progress(0, blockSectors);
  AlignedSectors page(sectorSize, kPageBytes, AlignedSectors::Fill::kZeros);
  Processor::StoreLe<uint32_t>(page.data() + kVersion, 1);
  Processor::StoreLe<uint32_t>(page.data() + kLastPage, blockCount - 1);
  std::copy(identity.begin(), identity.end(), page.data() + kIdentity);
  std::memcpy(page.data() + kSignature, kNewSignature, kSignatureBytes);
  WriteSectors(0, blockSectors, page.data());
  progress(sectorsWritten, sectorsToCopy);
}

void LinuxSwapProcessor::GetBitmap(Bitmap& used) {
  used.Allocate(1);
  used.Set(0);
}

}  // namespace resizer
