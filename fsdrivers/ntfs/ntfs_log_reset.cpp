// The log reset that the first-write hook runs: the log's "NTFS" clients lose their LSNs, so the
// system that owns the volume finds nothing to replay over our changes.
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_log_file.h"
#include "fsdrivers/ntfs/ntfs_restart_page.h"

namespace ntfs {

namespace {

// The restart page and its copy one system page further on.
constexpr int kRestartPages = 2;

void ResetRestartPages(LogFile& log) {
  uint64_t position = 0;
  for (int round = 0; round < kRestartPages; ++round) {
    std::vector<uint8_t> page;
    if (!log.FindRestartPage(position, page)) return;
    const bool whole = page.size() == restart::SystemPageSize(page);
    if (whole && restart::Magic(page) == restart::kRstr && restart::ResetClients(page)) {
      log.WriteRestartPage(page, position);
    }
    if (position != 0) return;
    position += page.size();
  }
}

}  // namespace

void ResetLog(NTFSDriver& volume) {
  LogFile log(volume);
  if (log.last_error == fe_none) ResetRestartPages(log);
}

}  // namespace ntfs
