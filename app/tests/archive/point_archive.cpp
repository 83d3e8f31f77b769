#include "app/tests/archive/point_archive.h"

#include <memory>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/file_disk.h"
#include "testing/host_file.h"
#include "testing/temp_dir.h"

namespace pitstest {
namespace {

constexpr uint32_t kDiskSectors = 64;

std::string textOf(resizer::ErrorText error) {
  return error != nullptr ? std::string(error) : std::string();
}

std::string backUp(BackupImageBuilder& builder, simpledisk& disk) {
  const BackupImageBuilder::SectorRange whole{0, kDiskSectors};
  const resizer::ErrorText written = builder.BackupHardDisk(
      vtest::TestDiskParameters(disk), &disk, &whole, 1, nullptr, nullptr, true);
  if (written != nullptr) return textOf(written);
  return textOf(builder.Close());
}

}  // namespace

std::string writePointArchive(const std::string& path, int points) {
  auto disk = vtest::FileDisk::InMemory(kDiskSectors);
  vtest::WriteFileBytes(path, "");
  for (int point = 0; point < points; ++point) {
    std::unique_ptr<BackupImageBuilder> builder;
    const resizer::ErrorText opened =
        point == 0
            ? CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(path), builder)
            : OpenBackupImageAppender(std::make_unique<vtest::HostFile>(path), builder);
    if (opened != nullptr) return textOf(opened);
    const std::string error = backUp(*builder, *disk);
    if (!error.empty()) return error;
  }
  return std::string();
}

intptr_t attachPointArchive(const std::string& path) {
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(std::make_unique<vtest::HostFile>(path, true), reader) != nullptr ||
      reader == nullptr)
    return 0;
  da_command(da_cmd::kOpenArchive,
             reinterpret_cast<intptr_t>(new resizer::ReaderArchive(std::move(reader))));
  if (da_query(da_qry::kLastError) != 0) return 0;
  return da_query(da_qry::kCurrentComputer);
}

}  // namespace pitstest
