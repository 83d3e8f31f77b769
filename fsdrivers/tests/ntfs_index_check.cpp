#include "fsdrivers/tests/ntfs_index_check.h"

#include <set>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"

namespace vtest {

namespace {

struct Walk {
  Walk(ntfs::Index& i, const std::vector<char16_t>& u) : index(i), upcase(u) {}

  ntfs::Index& index;
  const std::vector<char16_t>& upcase;
  std::set<uint64_t> blocks;
  std::u16string last;
  bool have_last = false;
  int leaf_depth = -1;
  std::string fault;

  void Node(uint8_t* node, uint64_t vcn, int depth) {
    bool keyed = false;
    for (uint8_t* entry = ntfs::FirstEntry(node); fault.empty();
         entry += ntfs::EntryLength(entry)) {
      ntfs::CheckEntry(node, entry);
      if (ntfs::HasSubnode(entry)) Subnode(ntfs::SubnodeVcn(entry), depth);
      if (ntfs::IsEndEntry(entry)) break;
      keyed = true;
      const std::u16string name = ntfs::KeyName(ntfs::EntryKey(entry));
      if (have_last && ntfs::CompareNames(upcase, last, name, false) >= 0) {
        fault = "out of order: " + Utf8(last) + " before " + Utf8(name);
      }
      last = name;
      have_last = true;
    }
    if (ntfs::NodeHasSubnodes(node)) return;
    if (leaf_depth < 0) leaf_depth = depth;
    if (leaf_depth != depth && fault.empty()) fault = "leaves at different depths";
    if (!keyed && vcn != ntfs::kRootVcn && fault.empty()) {
      fault = "empty leaf block " + std::to_string(vcn);
    }
  }

  void Subnode(uint64_t vcn, int depth) {
    if (!blocks.insert(vcn).second) {
      fault = "block named twice: " + std::to_string(vcn);
      return;
    }
    if (!index.IsBlockInUse(index.Geometry().BlockOfVcn(vcn))) {
      fault = "block in use without its bit: " + std::to_string(vcn);
      return;
    }
    Node(index.LoadBlock(vcn), vcn, depth + 1);
  }
};

}  // namespace

std::string IndexFaults(ntfs::Index& index, const std::vector<char16_t>& upcase) {
  const std::vector<uint8_t>& root = index.RootCopy();
  uint8_t* node = const_cast<uint8_t*>(root.data()) + resizer::ntfs_fields::kRootHeader;
  if (ntfs::NodeAllocatedSize(node) != ntfs::NodeIndexLength(node) ||
      root.size() != resizer::ntfs_fields::kRootHeader + ntfs::NodeIndexLength(node)) {
    return "root sizes disagree";
  }
  Walk walk(index, upcase);
  try {
    walk.Node(node, ntfs::kRootVcn, 0);
    if (!walk.fault.empty()) return walk.fault;
    const uint64_t bits = index.BlockBitCount();
    for (uint64_t bit = 0; bit < bits; ++bit) {
      if (index.IsBlockInUse(bit) && !walk.blocks.count(index.Geometry().VcnOfBlock(bit))) {
        return "bit set without a block: " + std::to_string(bit);
      }
    }
  } catch (file_error code) {
    return "file_error " + std::to_string(code);
  }
  return "";
}

std::vector<std::u16string> IndexNames(ntfs::Index& index) {
  std::vector<std::u16string> names;
  ntfs::IndexCursor cursor(index);
  while (cursor.Next()) names.push_back(ntfs::KeyName(ntfs::EntryKey(cursor.Entry())));
  return names;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | unit >> 6);
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | unit >> 12);
      out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

}  // namespace vtest
