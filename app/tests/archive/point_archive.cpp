#include "app/tests/archive/point_archive.h"

#include <fcntl.h>

#include <cstring>
#include <memory>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/disk_geometry.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"
#include "files/posix_file.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/tests/imaging_test_support.h"

namespace pitstest {
namespace {

constexpr uint32_t kDiskSectors = 64;
constexpr uint32_t kSectorSize = 512;

// A disk of zeros: the benchmark links no test library, so the source is made here.
class ZeroDisk : public plain_disk {
 public:
  ZeroDisk() {
    set_sector_size(*this, kSectorSize);
    last_sector = kDiskSectors - 1;
    set_geometry(*this, sectors_per_track, highest_head);
  }
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    if (op != kSectorRead || buffer == nullptr || uint64_t(first) + count > kDiskSectors)
      return false;
    std::memset(buffer, 0, size_t(count) * kSectorSize);
    done = count;
    return true;
  }
};

std::unique_ptr<posix_file> openFile(const std::string& path, int flags) {
  int32_t error = 0;
  return OpenLocalFile(path.c_str(), flags, 0644, error);
}

std::string textOf(resizer::ErrorText error) {
  return error != nullptr ? std::string(error) : std::string();
}

}  // namespace

std::string backUpSmallDisk(BackupImageBuilder& builder) {
  ZeroDisk disk;
  const BackupImageBuilder::SectorRange whole{0, kDiskSectors};
  const resizer::ErrorText written = builder.BackupHardDisk(
      vtest::TestDiskParameters(disk), &disk, &whole, 1, nullptr, nullptr, true);
  if (written != nullptr) return textOf(written);
  return textOf(builder.Close());
}

std::string writePointArchive(const std::string& path, int points) {
  for (int point = 0; point < points; ++point) {
    std::unique_ptr<posix_file> file =
        openFile(path, point == 0 ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR);
    if (file == nullptr) return "cannot open " + path;
    std::unique_ptr<BackupImageBuilder> builder;
    const resizer::ErrorText opened = point == 0
                                          ? CreateBackupImageBuilder(std::move(file), builder)
                                          : OpenBackupImageAppender(std::move(file), builder);
    if (opened != nullptr) return textOf(opened);
    const std::string error = backUpSmallDisk(*builder);
    if (!error.empty()) return error;
  }
  return std::string();
}

intptr_t attachPointArchive(const std::string& path) {
  std::unique_ptr<posix_file> file = openFile(path, O_RDONLY);
  std::unique_ptr<BackupImageReader> reader;
  if (file == nullptr || OpenBackupImageReader(std::move(file), reader) != nullptr ||
      reader == nullptr)
    return 0;
  da_command(da_cmd::kOpenArchive,
             reinterpret_cast<intptr_t>(new resizer::ReaderArchive(std::move(reader))));
  if (da_query(da_qry::kLastError) != 0) return 0;
  return da_query(da_qry::kCurrentComputer);
}

}  // namespace pitstest
