// RebuildRecordSet: a file whose rewritten attributes no longer fit its records.

#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

// Spreading a file over new extension records is not done by this copy: the copy is refused.
void NTFSProcessor::RebuildRecordSet(uint32_t) { throw FullCopyingRequired(); }

}  // namespace resizer
