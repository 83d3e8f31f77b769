#pragma once
// Checks of a directory index for the tests: the structure walked node by node (entries inside
// their nodes, subnode flags, names in ascending collation, every leaf at one depth, no empty
// leaf block, a block named once with its bit set and no bit set without a block) and the
// names in enumeration order.

#include <string>
#include <vector>

#include "fsdrivers/ntfs/ntfs_index.h"

namespace vtest {

// "" when the index is sound, else its first fault.
std::string IndexFaults(ntfs::Index& index, const std::vector<char16_t>& upcase);
// The names through Begin and Next.
std::vector<std::u16string> IndexNames(ntfs::Index& index);
std::string Utf8(std::u16string_view text);

}  // namespace vtest
