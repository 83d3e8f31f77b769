#pragma once
// Image archives on tape for the reader, appender and tool tests: a source disk whose data
// partly compresses, backed up with the real builder through a tape medium.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/file_disk.h"

namespace vtest {

inline constexpr uint32_t kTapeTestSectors = 6144;  // 3 MiB

// Random megabytes (which do not compress) around a text-like one.
inline std::unique_ptr<FileDisk> TapeSourceDisk(uint32_t seed = 7) {
  auto disk = FileDisk::InMemory(kTapeTestSectors);
  const uint32_t sectorsPerMiB = (1u << 20) / 512;
  const std::string random = PatternBytes(2u << 20, seed);
  disk->Poke(0, std::vector<uint8_t>(random.begin(), random.begin() + (1 << 20)));
  std::string text;
  while (text.size() < (1u << 20)) text += "sector " + std::to_string(text.size()) + " text\n";
  text.resize(1 << 20);
  disk->Poke(sectorsPerMiB, std::vector<uint8_t>(text.begin(), text.end()));
  disk->Poke(2 * sectorsPerMiB, std::vector<uint8_t>(random.begin() + (1 << 20), random.end()));
  return disk;
}

// Backs the whole disk up into output (which the builder takes over) and closes the archive.
inline void BackUpDisk(std::unique_ptr<o_file> output, FileDisk& disk) {
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(Text(CreateBackupImageBuilder(std::move(output), builder)), Text(nullptr));
  const BackupImageBuilder::SectorRange whole{0, kTapeTestSectors};
  ASSERT_EQ(Text(builder->BackupHardDisk(TestDiskParameters(disk), &disk, &whole, 1, nullptr,
                                         nullptr, true)),
            Text(nullptr));
  ASSERT_EQ(Text(builder->Close()), Text(nullptr));
}

// Restores the disk item number `disk` (counting disk items from 0) of the archive and compares.
inline void ExpectDiskRestores(BackupImageReader& reader, uint32_t disk, FileDisk& source) {
  uint32_t seen = 0;
  for (uint32_t item = 0; item < reader.GetItemCount(); ++item) {
    if (reader.GetItemKind(item) != 2 || seen++ != disk) continue;
    auto target = FileDisk::InMemory(kTapeTestSectors);
    ASSERT_EQ(Text(reader.RestoreDisk(item, target.get(), nullptr, nullptr)), Text(nullptr));
    EXPECT_TRUE(target->Peek(0, kTapeTestSectors) == source.Peek(0, kTapeTestSectors))
        << "disk item " << disk << " restores the source";
    return;
  }
  ADD_FAILURE() << "no disk item " << disk;
}

}  // namespace vtest
