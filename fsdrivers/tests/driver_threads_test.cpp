// One volume, three threads through the driver framework's adapters: two read different files
// while the third writes a new one, every driver block in the shared cache (small enough that the
// three evict each other's blocks). Afterwards the real checker passes the volume and the real
// tools read back what each thread wrote or read.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"
#include "files/fs_dir_reference.h"
#include "fsdrivers/tests/fat_image.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsdrivers/volume_openers.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Root = fsdrivers::RootReference;

constexpr size_t kFileBytes = 1 << 20;
constexpr uint32_t kChunk = 4096;
constexpr int kReadRounds = 3;

// Printable bytes, so that the tools' output compares as text.
std::string Text(size_t count, uint32_t seed) {
  std::string text = vtest::RandomBytes(count, seed);
  for (char& byte : text) byte = char('a' + (uint8_t(byte) % 26));
  return text;
}

// Reads the open file to its end in chunks, each chunk a call through the adapter.
std::string ReadChunks(si_file& file) {
  std::string bytes;
  std::vector<char> buffer(kChunk);
  for (;;) {
    uint32_t done = 0;
    file.read(buffer.data(), kChunk, done);
    if (file.last_error) return "<" + std::to_string(file.last_error) + ">";
    bytes.append(buffer.data(), done);
    if (done < kChunk) return bytes;
  }
}

// Creates the file and writes it in chunks; the error code, 0 when all went.
int32_t WriteChunks(rio_dir& root, const char16_t* name, const std::string& bytes) {
  auto file = root.create_file(name, false, nullptr);
  if (!file) return root.last_error;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    uint32_t done = 0;
    file->write(bytes.data() + at, uint32_t(std::min<size_t>(kChunk, bytes.size() - at)), done);
    if (file->last_error) return file->last_error;
  }
  file->flush();
  return file->last_error;
}

struct Files {
  std::string first = Text(kFileBytes, 1);
  std::string second = Text(kFileBytes, 2);
  std::string written = Text(kFileBytes + 1234, 3);
};

// Puts the two files on the volume, then runs the readers and the writer at once. The readers'
// file objects are opened before the threads start: each thread then touches only its own objects
// (and the writer the root), as the screens' threads do.
void ReadTwoWhileWritingOne(rio_dir& root, const Files& files, const char16_t* first,
                            const char16_t* second, const char16_t* written) {
  ASSERT_EQ(vtest::WriteAll(root, first, files.first), 0);
  ASSERT_EQ(vtest::WriteAll(root, second, files.second), 0);
  std::vector<std::unique_ptr<si_file>> opened[2];
  for (int round = 0; round < kReadRounds; ++round) {
    for (int reader = 0; reader < 2; ++reader) {
      auto file = root.open_file(reader == 0 ? first : second, true);
      ASSERT_TRUE(file) << root.last_error;
      opened[reader].push_back(std::move(file));
    }
  }
  std::vector<std::string> read[2];
  int32_t write_error = -1;
  core_test::FinishWithin(std::chrono::milliseconds(120000), "the three threads", [&] {
    std::vector<std::thread> threads;
    for (int reader = 0; reader < 2; ++reader) {
      threads.emplace_back([&, reader] {
        pthread_setname_np(pthread_self(), reader == 0 ? "fs-reader-1" : "fs-reader-2");
        for (auto& file : opened[reader]) read[reader].push_back(ReadChunks(*file));
      });
    }
    threads.emplace_back([&] {
      pthread_setname_np(pthread_self(), "fs-writer");
      write_error = WriteChunks(root, written, files.written);
    });
    for (std::thread& thread : threads) thread.join();
  });
  EXPECT_EQ(write_error, 0);
  for (int round = 0; round < kReadRounds; ++round) {
    EXPECT_TRUE(read[0][round] == files.first) << "round " << round;
    EXPECT_TRUE(read[1][round] == files.second) << "round " << round;
  }
}

TEST(DriverThreads, FatReadersAndAWriterShareTheCache) {
  if (!vtest::HaveFatTools() || !vtest::HaveTool("mtype")) GTEST_SKIP() << "no FAT tools";
  vtest::FatImage image({"-F", "16"}, 16 * 1024);
  Files files;
  {
    Root root = image.MountRoot();
    ASSERT_TRUE(root);
    ReadTwoWhileWritingOne(*root, files, u"first.txt", u"second.txt", u"written.txt");
  }
  image.Close();
  image.Fsck();
  const char* names[] = {"::/first.txt", "::/second.txt", "::/written.txt"};
  const std::string* expected[] = {&files.first, &files.second, &files.written};
  for (int i = 0; i < 3; ++i) {
    vtest::CheckerResult typed = image.Mtools({"mtype", names[i]});
    EXPECT_EQ(typed.exit_code, 0) << typed.err;
    EXPECT_TRUE(typed.out == *expected[i]) << names[i] << " as mtype reads it";
  }
}

TEST(DriverThreads, NtfsReadersAndAWriterShareTheCache) {
  if (!ntfs_test::HaveNtfsTools() || !vtest::HaveTool("ntfscat")) GTEST_SKIP() << "no ntfsprogs";
  vtest::TempDir dir;
  const std::string path = ntfs_test::MakeNtfsImage(dir, "ntfs.img", 32 << 20, 4096);
  Files files;
  {
    auto disk = vtest::FileDisk::OpenImage(path, 512, false);
    ASSERT_TRUE(disk);
    vtest::DiskVolume device(*disk, 0, disk->last_sector + 1);
    Root root = fsdrivers::OpenNtfsVolume(&device, 0, device.volume_sector_count());
    ASSERT_TRUE(root);
    ReadTwoWhileWritingOne(*root, files, u"first.txt", u"second.txt", u"written.txt");
  }
  EXPECT_EQ(vtest::Inconsistencies(path), "");
  const char* names[] = {"/first.txt", "/second.txt", "/written.txt"};
  const std::string* expected[] = {&files.first, &files.second, &files.written};
  for (int i = 0; i < 3; ++i) {
    vtest::CheckerResult cat = vtest::RunChecker({"ntfscat", path, names[i]});
    EXPECT_EQ(cat.exit_code, 0) << cat.err;
    EXPECT_TRUE(cat.out == *expected[i]) << names[i] << " as ntfscat reads it";
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
