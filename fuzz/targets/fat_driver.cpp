// The FAT driver over any bytes, through the framework's adapters. The first byte picks the disk's
// sector size (bits 0 and 1); the rest is the volume. A mounted volume is listed and read (at most
// 64 entries per directory, 4 levels, 64 KiB per file), then changed: a file written across
// clusters, a directory made, the file truncated and deleted.
#include <string>

#include "files/file_error.h"
#include "files/fs_dir_reference.h"
#include "fsdrivers/volume_openers.h"
#include "fuzz/fuzz_support.h"
#include "testing/disk_volume.h"

namespace {

constexpr int kMaxEntries = 64;
constexpr int kMaxDepth = 4;

void Walk(i_dir& directory, int depth) {
  auto entry = directory.iterate();
  for (int count = 0; entry && entry->last_error == fe_none && count < kMaxEntries;
       ++count, entry->next()) {
    entry->get_short_name();
    entry->get_identifier();
    entry->get_allocated_size();
    entry->get_write_time();
    if (entry->get_type() >= 128) {
      if (depth < kMaxDepth) {
        if (auto sub = directory.open_dir_at(*entry)) Walk(*sub, depth + 1);
      }
      continue;
    }
    if (auto file = directory.open_file_at(*entry, true)) {
      std::string bytes(65536, '\0');
      uint32_t done = 0;
      file->read(bytes.data(), uint32_t(bytes.size()), done);
    }
  }
}

void Change(rio_dir& root) {
  if (auto file = root.create_file(u"FUZZ.BIN", false, nullptr)) {
    std::string bytes(9000, 'f');
    uint32_t done = 0;
    file->write(bytes.data(), uint32_t(bytes.size()), done);
    if (auto* random = dynamic_cast<rio_file*>(file.get())) random->set_size(100);
  }
  root.make_dir(u"Fuzzed directory", nullptr);
  root.delete_file(u"FUZZ.BIN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto disk = fuzz::MemoryDisk({data + 1, size - 1}, fuzz::SectorSizeOf(data[0]));
  {
    vtest::DiskVolume volume(*disk, 0, disk->last_sector + 1);
    fsdrivers::RootReference root;
    try {
      root = fsdrivers::OpenFatVolume(&volume, 0, volume.volume_sector_count());
    } catch (file_error) {
      // A volume that cannot be read is refused as well.
    }
    if (root) {
      Walk(*root, 0);
      Change(*root);
    }
  }
  fuzz::ResetGlobals();
  return 0;
}
