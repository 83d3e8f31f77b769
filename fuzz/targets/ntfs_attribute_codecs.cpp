// The NTFS driver's decoders of on-disk attribute data over any bytes. The first byte picks the
// decoder: 0 mapping pairs (the next two bytes give the extent's lowest VCN, the third the length
// its runs must reach), 1 an LZNT1 compression unit (the next byte gives the unit as 2^n KiB,
// n at most 6), 2 a log restart page (the position it is checked at, 0 or its system page size,
// from the next byte), whose "NTFS" clients are reset when it passes.
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_lznt1_unit.h"
#include "fsdrivers/ntfs/ntfs_restart_page.h"
#include "fsdrivers/ntfs/ntfs_runlist.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kParameterBytes = 4;
constexpr uint32_t kMaxUnitShift = 6;

void DecodePairs(const uint8_t* parameters, const uint8_t* data, size_t size) {
  const uint64_t lowest = parameters[0] | parameters[1] << 8;
  const ntfs::Runlist runs = ntfs::Runlist::Decode(data, size, lowest, lowest + parameters[2] - 1);
  ntfs::Runlist copy = runs;
  if (!copy.empty()) copy.Split(copy.runs().front().vcn + copy.runs().front().length / 2);
  runs.Encode();
}

void DecodeUnit(const uint8_t* parameters, const uint8_t* data, size_t size) {
  std::vector<uint8_t> unit(size_t{1024} << (parameters[0] % (kMaxUnitShift + 1)));
  ntfs::DecompressUnit(data, size, unit.data(), unit.size());
}

void CheckRestartPage(const uint8_t* parameters, const uint8_t* data, size_t size) {
  std::vector<uint8_t> page(data, data + size);
  if (page.size() < ntfs::restart::kFirstBytes) page.resize(ntfs::restart::kFirstBytes, 0);
  const uint64_t position = parameters[0] & 1 ? ntfs::restart::SystemPageSize(page) : 0;
  if (!ntfs::restart::HeaderValid(page, position) || !ntfs::restart::AreaValid(page)) return;
  if (!ntfs::restart::ClientListsValid(page)) return;
  ntfs::restart::ResetClients(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kParameterBytes) return 0;
  const uint8_t* parameters = data + 1;
  const uint8_t* input = data + kParameterBytes;
  const size_t length = size - kParameterBytes;
  try {
    switch (data[0] % 3) {
      case 0:
        DecodePairs(parameters, input, length);
        break;
      case 1:
        DecodeUnit(parameters, input, length);
        break;
      default:
        CheckRestartPage(parameters, input, length);
        break;
    }
  } catch (file_error) {
    // Malformed data is refused; only a crash or a sanitizer report is a finding.
  }
  fuzz::ResetGlobals();
  return 0;
}
