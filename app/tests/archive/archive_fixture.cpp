#include "app/tests/archive/archive_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "disk/da_computer.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/file_disk.h"

namespace archivetest {

void MakeArchive(const std::string& folder, const std::u16string& name, const char* password,
                 const std::string& comment, uint64_t volumeLimit) {
  std::filesystem::create_directories(folder);
  auto disk = vtest::FileDisk::InMemory(kDiskSectors);
  const std::string pattern = vtest::PatternBytes(size_t(kDiskSectors) * 512, 5);
  disk->Poke(0, std::vector<uint8_t>(pattern.begin(), pattern.end()));
  posix_dir directory(folder);
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(backupmedia::CreateMultiFileArchiveWriter(
                                         directory, name.c_str(), nullptr, volumeLimit),
                                     builder),
            nullptr);
  if (password != nullptr) {
    ASSERT_TRUE(builder->SetPassword(password, uint32_t(strlen(password))));
  }
  if (!comment.empty()) {
    ASSERT_EQ(builder->SetComment(comment.c_str()), nullptr);
  }
  const BackupImageBuilder::SectorRange whole{0, kDiskSectors};
  const resizer::ErrorText written = builder->BackupHardDisk(
      vtest::TestDiskParameters(*disk), disk.get(), &whole, 1, nullptr, nullptr, true);
  ASSERT_EQ(written, nullptr) << vtest::Text(written);
  ASSERT_EQ(builder->Close(), nullptr);
}

intptr_t HeldEngine::computerHandle() const { return computer_->handle; }

}  // namespace archivetest
