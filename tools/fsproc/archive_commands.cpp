// backup and restore: a partition of an image file into an archive and back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/posix_dir.h"
#include "files/posix_file.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/partition_api.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/check_volume_header.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/fwriter/volume_format.h"
#include "tools/fsproc/image_region.h"
#include "tools/fsproc/record_text.h"
#include "tools/fsproc/tool_commands.h"

namespace fsproc_tool {

namespace {

constexpr uint32_t kPartitionItem = 3;

std::unique_ptr<posix_file> OpenFile(const std::string& path, int flags) {
  int32_t error = 0;
  std::unique_ptr<posix_file> file = OpenLocalFile(path.c_str(), flags, 0644, error);
  if (!file) throw ToolError("cannot open " + path + " (file error " + std::to_string(error) + ")");
  return file;
}

uint64_t FileBytes(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw ToolError("cannot read the size of " + path);
  return uint64_t(status.st_size);
}

// --method, checked before anything is opened.
std::optional<uint32_t> MethodOption(const Arguments& arguments) {
  const auto method = arguments.Number("--method");
  if (method && *method > uint32_t(resizer::kLastCompressionMethod))
    throw ToolError("--method takes 0 to " + std::to_string(resizer::kLastCompressionMethod));
  return method;
}

void ApplyBuilderOptions(const Arguments& arguments, BackupImageBuilder& builder) {
  BackupImageBuilder::Parameters options;
  builder.GetOptions(options);
  if (const auto method = MethodOption(arguments)) options.compressionMethod = int32_t(*method);
  options.chunkSize = arguments.Number("--chunk-size", options.chunkSize);
  builder.SetOptions(options);
}

// A new archive is written under a temporary name beside the archive's and takes that name only
// once it is complete: a backup that fails leaves an existing archive as it was.
class PendingArchive {
 public:
  explicit PendingArchive(const std::string& path) : path_(path) {
    const std::filesystem::path target(path);
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string name = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) throw ToolError("cannot create a file beside " + path);
    // mkstemp makes the file private; give it the mode a newly created archive gets.
    const mode_t mask = umask(0);
    umask(mask);
    const int changed = fchmod(descriptor, 0644 & ~mask);
    close(descriptor);
    temporary_ = name;
    if (changed != 0) throw ToolError("cannot set the mode of " + temporary_);
  }
  ~PendingArchive() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  const std::string& TemporaryPath() const { return temporary_; }

  void Commit() {
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
      throw ToolError("cannot replace " + path_ + " by the new archive");
    temporary_.clear();
  }

 private:
  std::string path_;
  std::string temporary_;
};

// A path as the volume code takes it: the folder, and the name of a file in it.
struct FolderAndName {
  std::string folder;
  std::u16string name;
};

FolderAndName SplitPath(const std::string& path) {
  const std::filesystem::path full(path);
  return {full.has_parent_path() ? full.parent_path().string() : std::string("."),
          full.filename().u16string()};
}

// An archive as a reader takes it: a plain archive file, or a split archive named by any of its
// volumes or by its base name (which names no file of a set of several volumes).
struct OpenedArchive {
  std::unique_ptr<ri_file> file;
  uint32_t volumes = 0;  // 0 for a plain file
};

OpenedArchive OpenArchive(const std::string& path) {
  FolderAndName parts = SplitPath(path);
  posix_dir folder(parts.folder);
  if (std::filesystem::exists(path)) {
    uint32_t volume = 0;
    // On success the name becomes the one the set is read under (never longer).
    if (backupmedia::CheckArchiveVolumeHeader(folder, parts.name.data(), volume) != fe_none)
      return {OpenFile(path, O_RDONLY), 0};
    parts.name.resize(std::char_traits<char16_t>::length(parts.name.c_str()));
  }
  int32_t error = 0;
  std::unique_ptr<backupmedia::MultiFileArchiveReader> set =
      backupmedia::CreateMultiFileArchiveReader(folder, parts.name.c_str(), nullptr, error);
  if (!set) throw ToolError("cannot open " + path + " (file error " + std::to_string(error) + ")");
  const uint32_t volumes = set->VolumeCount();
  return {std::move(set), volumes};
}

std::unique_ptr<BackupImageReader> OpenReader(std::unique_ptr<ri_file> file) {
  std::unique_ptr<BackupImageReader> reader;
  ThrowOnError(OpenBackupImageReader(std::move(file), reader));
  return reader;
}

// --volume-size, checked before anything is opened: none, or at least the smallest volume.
std::optional<uint32_t> VolumeSizeOption(const Arguments& arguments) {
  const auto size = arguments.Number("--volume-size");
  if (size && *size < backupmedia::kMinVolumeSize)
    throw ToolError("--volume-size takes at least " +
                    std::to_string(backupmedia::kMinVolumeSize));
  return size;
}

// Backs up into volumes of at most volumeSize bytes, named after the archive's name. A set
// cannot take its names at once as a single file does: volumes of the same names are replaced
// as they are written, and a backup that fails deletes the volumes it wrote.
void BackupIntoVolumes(const Arguments& arguments, const std::string& archivePath,
                       uint32_t volumeSize, resizer::PartitionParameters& block,
                       const resizer::PartitionPlacement& placement) {
  const FolderAndName parts = SplitPath(archivePath);
  posix_dir folder(parts.folder);
  std::unique_ptr<o_file> volumes =
      backupmedia::CreateMultiFileArchiveWriter(folder, parts.name.c_str(), nullptr, volumeSize);
  if (!volumes) throw ToolError("cannot create the volumes of " + archivePath);
  std::unique_ptr<BackupImageBuilder> builder;
  ThrowOnError(CreateBackupImageBuilder(std::move(volumes), builder));
  ApplyBuilderOptions(arguments, *builder);
  ThrowOnError(builder->BackupPartitionDirect(block, placement, nullptr, false));
  ThrowOnError(builder->Close());
}

}  // namespace

void RunBackup(const Arguments& arguments) {
  arguments.ExpectPositional(2,
                             "backup IMAGE ARCHIVE [--type T|--probe T] [--sector-copy] "
                             "[--workers N] [--method M] [--chunk-size B] [--volume-size B]");
  arguments.ExpectOptions({"--type", "--probe", "--sector-copy", "--workers", "--method",
                           "--chunk-size", "--volume-size", "--sector-size", "--start",
                           "--count"});
  const std::string& imagePath = arguments.Positional(0);
  const std::string& archivePath = arguments.Positional(1);
  MethodOption(arguments);
  const std::optional<uint32_t> volumeSize = VolumeSizeOption(arguments);
  if (SameFile(imagePath, archivePath))
    throw ToolError("the archive " + archivePath + " is the image it backs up");
  OpenedRegion source = OpenRegion(arguments, imagePath, true);
  resizer::PartitionParameters block = RegionRecord(*source.disk, source.region);
  ApplyTypeOption(arguments, block);
  // A backup takes a partition whose file system has been looked for, as the engine's are. A
  // failed look stays in the record, and the partition is then imaged sector by sector.
  resizer::GetPartitionParameters(block);
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = arguments.Has("--sector-copy") ? 1 : 0;
  // 0 leaves one compress worker per online processor.
  resizer::JobQueue::SetWorkerLimit(arguments.Number("--workers", 0));

  if (volumeSize) {
    BackupIntoVolumes(arguments, archivePath, *volumeSize, block, placement);
    const OpenedArchive written = OpenArchive(archivePath);
    PrintRecord(block);
    PrintLine("volumes", uint64_t(written.volumes));
    PrintLine("archiveBytes", written.file->get_size());
    return;
  }
  PendingArchive archive(archivePath);
  std::unique_ptr<BackupImageBuilder> builder;
  ThrowOnError(CreateBackupImageBuilder(OpenFile(archive.TemporaryPath(), O_WRONLY), builder));
  ApplyBuilderOptions(arguments, *builder);
  ThrowOnError(builder->BackupPartitionDirect(block, placement, nullptr, false));
  ThrowOnError(builder->Close());
  builder.reset();
  archive.Commit();
  PrintRecord(block);
  PrintLine("archiveBytes", FileBytes(archivePath));
}

void RunRestore(const Arguments& arguments) {
  arguments.ExpectPositional(3, "restore ARCHIVE ITEM TARGET_IMAGE [--type T] [--block-sectors N]");
  arguments.ExpectOptions({"--type", "--sector-size", "--start", "--count", "--block-sectors"});
  const uint32_t blockSectors = arguments.Number("--block-sectors", 0);
  if (blockSectors > 0xFF) throw ToolError("--block-sectors takes at most 255");
  std::unique_ptr<BackupImageReader> reader = OpenReader(OpenArchive(arguments.Positional(0)).file);
  const uint32_t item = ParseNumber("ITEM", arguments.Positional(1));
  if (reader->GetItemKind(item) != kPartitionItem)
    throw ToolError("item " + std::to_string(item) + " is not a partition");
  resizer::PartitionParameters stored;
  resizer::PartitionPlacement placement;
  ThrowOnError(reader->GetStoredPartitionParameters(item, stored, placement));

  OpenedRegion opened = OpenRegion(arguments, arguments.Positional(2), false, stored.sectorSize);
  resizer::PartitionParameters target = RegionRecord(*opened.disk, opened.region);
  // A partition imaged sector by sector comes back sector by sector.
  const uint32_t type =
      TypeCode(arguments, "--type")
          .value_or(placement.sectorCopy ? uint32_t(resizer::kFsNone) : stored.fsType);
  resizer::FormatParameters format = NewFormat(type);
  format.blockSectorsWanted = uint8_t(blockSectors);
  ThrowOnError(reader->RestorePartition(item, target, format));
  PrintRecord(target);
}

void RunVerify(const Arguments& arguments) {
  arguments.ExpectPositional(1, "verify ARCHIVE");
  arguments.ExpectOptions({});
  OpenedArchive archive = OpenArchive(arguments.Positional(0));
  const uint64_t archiveBytes = archive.file->get_size();
  std::unique_ptr<BackupImageReader> reader = OpenReader(std::move(archive.file));
  ThrowOnError(reader->CheckArchive(nullptr, nullptr));
  PrintLine("items", uint64_t(reader->GetItemCount()));
  if (archive.volumes != 0) PrintLine("volumes", uint64_t(archive.volumes));
  PrintLine("archiveBytes", archiveBytes);
  PrintLine("verified", "yes");
}

}  // namespace fsproc_tool
