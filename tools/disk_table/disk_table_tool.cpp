// Makes one partition on an image file through the disk model, as the engine makes it on a real
// disk: the table is loaded (a blank sector 0 is accepted as an empty table), the partition is
// created with commit, and the walk writes the changed tables back.
// Usage: disk_table_tool IMAGE START COUNT TYPE primary|logical
// A logical partition starts 63 sectors after its extended boot record.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/table_editing.h"
#include "testing/file_disk.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s IMAGE START COUNT TYPE primary|logical\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[5];
  const auto start = uint32_t(std::strtoul(argv[2], nullptr, 0));
  const auto count = uint32_t(std::strtoul(argv[3], nullptr, 0));
  const auto type = uint8_t(std::strtoul(argv[4], nullptr, 16));
  auto disk = vtest::FileDisk::OpenImage(argv[1]);
  if (!disk || (kind != "primary" && kind != "logical")) {
    std::fprintf(stderr, "%s: cannot open the image or bad kind\n", argv[0]);
    return 2;
  }
  vtest::FileDisk* image = disk.get();
  image->has_table = 1;
  da_computer computer;
  computer.append_disk(disk.release());
  refresh_computer(&computer);
  table_holder* root = image->get_partition_root();
  if (!root) return 1;
  if (root->state_flags & kHolderNoSignature) root->accept_table();
  const bool primary = kind == "primary";
  if (!create_partition(start, primary ? start : 63, count, primary, image, type, nullptr, true,
                        -1)) {
    std::fprintf(stderr, "%s: the partition cannot be created\n", argv[0]);
    return 1;
  }
  return root->is_dirty() ? 1 : 0;
}
