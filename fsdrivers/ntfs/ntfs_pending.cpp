// Stand-ins for the attribute kinds and the log reset until they land beside this driver.
#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

std::unique_ptr<Attribute> MakeAttribute(NTFSDriver&, BaseFileRecord&, uint8_t*) {
  throw fe_not_supported;
}

std::vector<uint8_t> NTFSDriver::MakeNonResidentHeader(const uint8_t*) { throw fe_not_supported; }

void ResetLog(NTFSDriver&) {}

}  // namespace ntfs
