#pragma once
// The backup job over the real engine, shared by its suites: a local computer (under a fixture
// root) whose image disk holds two FAT16 partitions to back up and a FAT32 backup place; a job of
// both sources by identifier into a password-protected, commented, compressed archive of 8 MiB
// volumes in a folder; the checks of the archive (the archive checker, the reader's own check,
// restores that pass fsck.fat with the tree of their source) and of the sources.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/volume_binding.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "operations/backup_job.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/holder_factories.h"
#include "operations/tests/backup_texts_test.h"
#include "operations/tests/test_messenger.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace DaProcessor::testing {

inline constexpr uint32_t kSectorSize = 512;
inline constexpr uint32_t kSourceSectors = 16384;
inline constexpr uint32_t kSourceStarts[] = {2048, 18432};
inline constexpr uint32_t kPlaceStart = 34816;
inline constexpr uint32_t kPlaceSectors = 69632;
inline constexpr uint32_t kDiskSectors = 106496;
inline constexpr uint32_t kClusterSectors = 2;
inline const char kTable[] =
    "start=2048, size=16384, type=6\n"
    "start=18432, size=16384, type=6\n"
    "start=34816, size=69632, type=bc\n";
inline constexpr int64_t kSplit = 8 << 20;
inline const char kPassword[] = "correct horse";

inline void RunTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

inline std::string Sha256(const std::string& path) {
  return vtest::RunChecker({"sha256sum", path}).out.substr(0, 64);
}

// The volumes' answers: a new volume goes on, anything else gives up.
class VolumeCallback : public MultiFileArchiveCallBack {
 public:
  int Ask(uint32_t, int32_t reason) override { return reason; }
};

class BackupDiskTest : public BackupTextsTest {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "python3", "sha256sum", "diff"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is missing";
    RegisterFSProcessors();
    computer_.emplace(dtest::ImageComputer::kLocal);
    disk_ = computer_->AddDisk(kTable, 0x5eed0153, 0x80, kDiskSectors);
    ASSERT_NE(disk_, nullptr);
    image_ = computer_->image(0);
    std::mt19937 random(0x0308);
    for (int i = 0; i < 2; ++i) FillSource(i, random);
    RunTool({"mkfs.fat", "-F", "32", "-s", "1", "-n", "VELMORA SH", "--offset",
             std::to_string(kPlaceStart), image_, std::to_string(kPlaceSectors / 2)});
    computer_->Refresh();
    bind_local_volumes(*computer_->computer());
    da_refresh();
    std::filesystem::create_directories(out_path_);
    for (int i = 0; i < 2; ++i) {
      source_regions_.push_back(Region(i, "source"));
      source_sums_.push_back(Sha256(source_regions_[i]));
      source_trees_.push_back(Extract(source_regions_[i], "source-tree" + std::to_string(i)));
    }
  }

  // A FAT16 volume with a text, a few MiB of noise (the volumes must split) and a folder.
  void FillSource(int i, std::mt19937& random) {
    const std::string offset = std::to_string(kSourceStarts[i]);
    RunTool({"mkfs.fat", "-F", "16", "-s", std::to_string(kClusterSectors), "-n",
             "SOURCE" + std::to_string(i), "--offset", offset, image_,
             std::to_string(kSourceSectors / 2)});
    std::string noise(size_t(5) << 20, '\0');
    for (char& byte : noise) byte = char(random());
    const std::string mtools = image_ + "@@" + std::to_string(uint64_t(kSourceStarts[i]) * 512);
    const std::string noise_file = temp_ / "noise.bin";
    const std::string note_file = temp_ / "note.txt";
    vtest::WriteFileBytes(noise_file, noise);
    vtest::WriteFileBytes(note_file, "partition " + std::to_string(i) + "\n");
    RunTool({"mcopy", "-i", mtools, noise_file, "::NOISE.BIN"});
    RunTool({"mmd", "-i", mtools, "::DOCS"});
    RunTool({"mcopy", "-i", mtools, note_file, "::DOCS/NOTE.TXT"});
  }

  // The sectors of a source partition in a file of their own.
  std::string Region(int i, const std::string& stem) {
    const std::string region = temp_ / (stem + std::to_string(i) + ".img");
    RunTool({"dd", "if=" + image_, "of=" + region, "bs=512",
             "skip=" + std::to_string(kSourceStarts[i]), "count=" + std::to_string(kSourceSectors),
             "status=none"});
    return region;
  }

  std::string Extract(const std::string& volume, const std::string& name) {
    const std::string tree = temp_ / name;
    std::filesystem::create_directories(tree);
    RunTool({"mcopy", "-s", "-n", "-i", volume, "::/*", tree});
    return tree;
  }

  // A job of both sources by identifier into the folder (the test's own by default).
  void Fill(Backup& job, const std::string& path = {}) {
    for (int i = 0; i < 2; ++i) {
      holder* source = dtest::NthPartition(*disk_, i);
      ASSERT_NE(source, nullptr);
      Processor::String identifier;
      ASSERT_TRUE(DaPartition(uint32_t(source->get_handle())).GetText(identifier));
      ASSERT_TRUE(job.AddSourceById(identifier));
    }
    job.SetPassword(Processor::String(kPassword));
    job.SetDescription(u"weekly");
    job.SetCompression(2);
    job.SetSplitSize(kSplit);
    posix_dir folder(path.empty() ? out_path_ : path);
    ASSERT_TRUE(job.SetTargetFile(u"job.vrk", &folder));
  }

  // Prepare and Execute on a worker while this thread polls the commit; Execute's answer.
  virtual bool Run(Backup& job, Commit& commit) {
    LogCapture log;
    std::atomic<bool> finished{false};
    bool prepared = false;
    bool executed = false;
    core_test::FinishWithin("the backup", [&] {
      std::thread worker([&] {
        prepared = job.Prepare(0);
        if (prepared) executed = job.Execute(&commit);
        finished = true;
      });
      while (!finished) {
        Processor::ProgressRecord poll;
        poll.flags = Processor::kProgressState | Processor::kProgressChangedOnly;
        commit.Read(poll);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      worker.join();
    });
    EXPECT_TRUE(prepared);
    last_log_.clear();
    for (const auto& line : log.Lines()) {
      std::string text;
      line.text.toUTF8String(text);
      last_log_ += std::to_string(line.number) + " " + text + "\n";
    }
    return executed;
  }

  std::map<uint32_t, std::string> Volumes(const std::string& path = {}) {
    return vtest::VolumeFiles(path.empty() ? out_path_ : path, "job", ".vrk");
  }

  uint64_t ArchiveBytes() {
    uint64_t bytes = 0;
    for (const auto& [number, contents] : Volumes()) bytes += contents.size();
    return bytes;
  }

  // The reader over the volume set, password given; it checks every chunk.
  std::unique_ptr<BackupImageReader> OpenChecked() {
    posix_dir folder(out_path_);
    int32_t error = 0;
    auto volumes = backupmedia::CreateMultiFileArchiveReader(
        folder, u"job.vrk", std::make_unique<VolumeCallback>(), error);
    EXPECT_NE(volumes, nullptr) << error;
    if (!volumes) return nullptr;
    std::unique_ptr<BackupImageReader> reader;
    EXPECT_EQ(vtest::Text(OpenBackupImageReader(std::move(volumes), reader)), vtest::Text(nullptr));
    if (!reader) return nullptr;
    EXPECT_TRUE(reader->CheckPassword(kPassword, uint32_t(sizeof kPassword - 1)));
    EXPECT_EQ(vtest::Text(reader->CheckArchive(nullptr, nullptr)), vtest::Text(nullptr));
    return reader;
  }

  void ExpectCheckerPasses(const std::string& items, const std::string& path = {}) {
    const std::string joined = temp_ / "joined.vrk";
    vtest::WriteFileBytes(joined, vtest::JoinDataParts(Volumes(path)));
    const vtest::CheckerResult checked =
        vtest::RunArchiveCheck({joined, "--sector-size", "512", "--password", kPassword,
                                "--expect-items", items, "--allow-zero-padding"});
    EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  }

  // Restores the partition item into a file of the source's size: fsck.fat finds it clean and
  // its files are the source's.
  void ExpectRestores(BackupImageReader& reader, uint32_t item, int source) {
    const std::string restored = temp_ / ("restored" + std::to_string(item) + ".img");
    vtest::WriteFileBytes(restored, std::string(size_t(kSourceSectors) * kSectorSize, '\0'));
    auto disk = vtest::FileDisk::OpenImage(restored, kSectorSize);
    ASSERT_TRUE(disk);
    resizer::PartitionParameters region = vtest::TestPartitionBlock(
        disk.get(), kSectorSize, kSourceSectors, resizer::kFsNone, kClusterSectors);
    resizer::FormatParameters format{};
    resizer::InitFormatParameters(format);
    ASSERT_EQ(vtest::Text(reader.RestorePartition(item, region, format)), vtest::Text(nullptr));
    disk.reset();
    RunTool({"fsck.fat", "-n", restored});
    const std::string tree = Extract(restored, "restored-tree" + std::to_string(item));
    RunTool({"diff", "-r", source_trees_[size_t(source)], tree});
  }

  void ExpectSourcesUnchanged() {
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Sha256(Region(i, "after")), source_sums_[size_t(i)]);
  }

  DiskMountManager mounter_;
  std::optional<dtest::ImageComputer> computer_;
  stddisk* disk_ = nullptr;
  std::string image_;
  vtest::TempDir temp_;
  std::string out_path_ = temp_ / "out";
  std::vector<std::string> source_regions_;
  std::vector<std::string> source_sums_;
  std::vector<std::string> source_trees_;
  // What the last run logged, for the failures' messages.
  std::string last_log_;
};

}  // namespace DaProcessor::testing
