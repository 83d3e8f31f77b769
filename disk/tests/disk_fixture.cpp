#include "disk/tests/disk_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "disk/partition_types.h"
#include "disk/partition_walker.h"
#include "testing/checker.h"

namespace dtest {

bool HaveSfdisk() { return vtest::HaveTool("sfdisk"); }

void FillRegion(const std::string& image, uint32_t start, uint32_t sectors, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size_t(sectors) * 512, '\0');
  for (char& byte : bytes) byte = char(random());
  std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(std::streamoff(start) * 512);
  file.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string MakeImage(vtest::TempDir& dir, const std::string& name, uint32_t sectors,
                      const std::string& sfdisk_script) {
  std::string path = dir / name;
  vtest::CheckerResult made =
      vtest::RunChecker({"truncate", "-s", std::to_string(uint64_t(sectors) * 512), path});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  if (!sfdisk_script.empty()) {
    vtest::CheckerResult result =
        vtest::RunChecker({"sfdisk", "--no-reread", "--no-tell-kernel", path}, sfdisk_script);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  }
  return path;
}

std::unique_ptr<vtest::FileDisk> OpenDisk(const std::string& path, uint32_t sector_size) {
  auto disk = vtest::FileDisk::OpenImage(path, sector_size);
  EXPECT_TRUE(disk) << path;
  if (disk) disk->has_table = 1;
  return disk;
}

void Walk(stddisk& disk, uint32_t flags) {
  partition_walker walker(&disk, flags);
  walk_all(walker);
}

std::vector<visited> WalkOrder(stddisk& disk) {
  std::vector<visited> order;
  partition_walker walker(&disk, kWalkVisitOnly);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node) {
      uint8_t type = node->parent ? node->parent_entry()->type : 0;
      order.push_back({node->is_table(), node->start, node->size, type, node->is_primary()});
    }
    if (!walker.advance()) break;
  }
  return order;
}

namespace {

// The number after "key": at or after from; npos when there is none.
size_t number_after(const std::string& text, const std::string& key, size_t from,
                    unsigned long& value, int base = 10) {
  size_t at = text.find("\"" + key + "\":", from);
  if (at == std::string::npos) return at;
  at = text.find_first_not_of(" \"", at + key.size() + 3);
  size_t end = 0;
  value = std::stoul(text.substr(at), &end, base);
  return at + end;
}

}  // namespace

std::vector<listed> SfdiskPartitions(const std::string& path) {
  vtest::CheckerResult result = vtest::RunChecker({"sfdisk", "-J", path});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::vector<listed> partitions;
  size_t at = 0;
  for (;;) {
    unsigned long start = 0, size = 0, type = 0;
    at = number_after(result.out, "start", at, start);
    if (at == std::string::npos) break;
    at = number_after(result.out, "size", at, size);
    at = number_after(result.out, "type", at, type, 16);
    partitions.push_back({uint32_t(start), uint32_t(size), uint8_t(type)});
  }
  return partitions;
}

std::vector<listed> ModelPartitions(stddisk& disk) {
  std::vector<listed> partitions;
  table_holder* root = disk.get_partition_root();
  if (!root) return partitions;
  for (const table_entry& entry : root->entries) {
    if (entry.empty() || !entry.child) continue;
    uint32_t size = entry.child->is_table() ? entry.count : entry.child->size;
    partitions.push_back({entry.child->start, size, entry.type});
  }
  for (const visited& node : WalkOrder(disk)) {
    if (!node.table && node.type != 0 && !node.primary) {
      partitions.push_back({node.start, node.size, node.type});
    }
  }
  return partitions;
}

std::vector<listed> PartedPartitions(const std::string& path) {
  vtest::CheckerResult result = vtest::RunChecker({"parted", "-s", path, "unit", "s", "print"});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  std::vector<listed> partitions;
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    unsigned number = 0;
    std::string start, end, size, kind;
    if (!(fields >> number >> start >> end >> size >> kind)) continue;
    if (start.back() != 's' || size.back() != 's') continue;
    partitions.push_back({uint32_t(std::stoul(start)), uint32_t(std::stoul(size)),
                          uint8_t(kind == "extended" ? 0x05 : 0)});
  }
  std::sort(partitions.begin(), partitions.end(),
            [](const listed& a, const listed& b) { return a.start < b.start; });
  return partitions;
}

}  // namespace dtest
