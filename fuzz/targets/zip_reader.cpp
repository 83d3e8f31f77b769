// The ZIP reader over any bytes: every entry listed and read through, and a lookup by name.
#include <vector>

#include "files/zip_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// Enough to pass every member of a seed; a member that claims more is read this far.
constexpr uint64_t kReadLimit = 4u << 20;
constexpr int kEntryLimit = 1024;

void ReadThrough(si_file* member, uint64_t& budget) {
  if (!member) return;
  std::vector<uint8_t> buffer(64 * 1024);
  while (budget > 0) {
    uint32_t done = 0;
    member->read(buffer.data(), uint32_t(buffer.size()), done);
    if (done == 0 || member->last_error) return;
    budget -= std::min<uint64_t>(budget, done);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto archive = fuzz::MemoryFile({data, size});
  zip_file zip(*archive);
  uint64_t budget = kReadLimit;
  if (auto at = zip.iterate()) {
    for (int entry = 0; entry < kEntryLimit && at->last_error == fe_none; ++entry, at->next()) {
      (void)at->get_name();
      (void)at->get_size();
      (void)at->get_type();
      ReadThrough(zip.open_file_at(*at, false).get(), budget);
    }
  }
  zip.last_error = fe_none;
  ReadThrough(zip.open_file(u"sealbrksrv.msg", false).get(), budget);
  fuzz::ResetGlobals();
  return 0;
}
