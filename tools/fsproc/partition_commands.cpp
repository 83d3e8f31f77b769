// info, bitmap, format, copy and label: the partition interface over image files.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/partition_api.h"
#include "imaging/backup/snapshot_emulation.h"
#include "tools/fsproc/image_region.h"
#include "tools/fsproc/record_text.h"
#include "tools/fsproc/tool_commands.h"

namespace fsproc_tool {

namespace {

using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;

std::string HexBytes(const resizer::Bitmap& bitmap) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(bitmap.Words());
  std::string text;
  for (uint32_t i = 0; i < (bitmap.Size() + 7) / 8; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

std::string BoundsText(const resizer::NumberArray& bounds) {
  std::string text;
  for (uint32_t i = 0; i < bounds.Count(); ++i) {
    if (i) text += ' ';
    text += std::to_string(bounds.Get(i));
  }
  return text;
}

// The layout options that format and copy share.
void ApplyLayoutOptions(const Arguments& arguments, FormatParameters& format) {
  format.minimalSize = arguments.Has("--minimal") ? 1 : 0;
  format.fsOptions = arguments.Number("--fs-options", 0);
  format.fsOptionMask = arguments.Number("--fs-mask", 0);
  format.fsWordBWanted = arguments.Number("--bytes-per-inode", 0);
}

}  // namespace

void RunInfo(const Arguments& arguments) {
  arguments.ExpectPositional(1, "info IMAGE [--type T|--probe T] [--quick]");
  arguments.ExpectOptions({"--type", "--probe", "--quick", "--sector-size", "--start", "--count"});
  OpenedRegion opened = OpenRegion(arguments, arguments.Positional(0), true);
  PartitionParameters record = RegionRecord(*opened.disk, opened.region);
  ApplyTypeOption(arguments, record);
  const ErrorText error = arguments.Has("--quick") ? resizer::GetPartitionParameters(record)
                                                   : resizer::LoadPartitionParameters(record);
  PrintRecord(record);
  ThrowOnError(error);
}

void RunBitmap(const Arguments& arguments) {
  arguments.ExpectPositional(1, "bitmap IMAGE [--type T|--probe T] [--dump] [--for-image]");
  arguments.ExpectOptions(
      {"--type", "--probe", "--dump", "--for-image", "--sector-size", "--start", "--count"});
  OpenedRegion opened = OpenRegion(arguments, arguments.Positional(0), true);
  const std::unique_ptr<snapshot_volume> snapshot = resizer::detail::CreateSnapshotEmulation(
      *opened.disk, opened.region.start, opened.region.count);
  PartitionParameters record = RegionRecord(*snapshot, Region{0, opened.region.count});
  ApplyTypeOption(arguments, record);
  resizer::NumberArray bounds;
  resizer::Bitmap used;
  ThrowOnError(resizer::RunGuarded(
      [&] { resizer::GetPartitionBitmap(record, bounds, used, arguments.Has("--for-image")); }));
  PrintLine("regionStart", opened.region.start);
  PrintLine("regionSectors", opened.region.count);
  PrintLine("bounds", BoundsText(bounds));
  PrintLine("blocks", used.Size());
  PrintLine("usedBlocks", resizer::Bitmap::CountSetBits(used.Words(), 0, used.Size()));
  if (arguments.Has("--dump")) PrintLine("bitmap", HexBytes(used));
}

void RunFormat(const Arguments& arguments) {
  arguments.ExpectPositional(1,
                             "format IMAGE --type T [--label L] [--block-sectors N] [--minimal] "
                             "[--fs-options B --fs-mask M] [--bytes-per-inode N]");
  arguments.ExpectOptions({"--type", "--label", "--block-sectors", "--sector-size", "--start",
                           "--count", "--minimal", "--fs-options", "--fs-mask",
                           "--bytes-per-inode"});
  const std::optional<uint32_t> type = TypeCode(arguments, "--type");
  if (!type) throw ToolError("format needs --type");
  const uint32_t blockSectors = arguments.Number("--block-sectors", 0);
  if (blockSectors > 0xFF) throw ToolError("--block-sectors takes at most 255");
  OpenedRegion opened = OpenRegion(arguments, arguments.Positional(0), false);
  PartitionParameters target = RegionRecord(*opened.disk, opened.region);
  FormatParameters format = NewFormat(*type);
  format.blockSectorsWanted = uint8_t(blockSectors);
  ApplyLayoutOptions(arguments, format);
  if (const auto label = arguments.Text("--label")) {
    format.labelGiven = 1;
    format.label = EncodeLabel(*label, *type);
  }
  ThrowOnError(resizer::FormatPartition(target, format));
  PrintRecord(target);
}

void RunCopy(const Arguments& arguments) {
  arguments.ExpectPositional(2,
                             "copy SRC DST [--type T] [--src-start S] [--src-count N] "
                             "[--dst-start S] [--dst-count N] [--src-sector-size N] "
                             "[--dst-sector-size N] [--block-sectors N] [--minimal] "
                             "[--keep-grid] [--fs-options B --fs-mask M] [--bytes-per-inode N] "
                             "[--label L]");
  arguments.ExpectOptions({"--type", "--sector-size", "--src-start", "--src-count", "--dst-start",
                           "--dst-count", "--src-sector-size", "--dst-sector-size",
                           "--block-sectors", "--minimal", "--keep-grid", "--fs-options",
                           "--fs-mask", "--bytes-per-inode", "--label"});
  const uint32_t blockSectors = arguments.Number("--block-sectors", 0);
  if (blockSectors > 0xFF) throw ToolError("--block-sectors takes at most 255");
  const uint32_t type = TypeCode(arguments, "--type").value_or(resizer::kFsNone);
  const uint32_t sectorSize = arguments.Number("--sector-size", kDefaultSectorSize);
  const uint32_t srcSectorSize = arguments.Number("--src-sector-size", sectorSize);
  const uint32_t dstSectorSize = arguments.Number("--dst-sector-size", sectorSize);
  const std::string& srcPath = arguments.Positional(0);
  const std::string& dstPath = arguments.Positional(1);

  // One file is one device, so the copy sees when the regions overlap.
  const bool oneFile = SameFile(srcPath, dstPath);
  if (oneFile && srcSectorSize != dstSectorSize)
    throw ToolError("a copy inside one image needs one sector size");
  std::unique_ptr<vtest::FileDisk> dstDisk = OpenImageDisk(dstPath, dstSectorSize, false);
  std::unique_ptr<vtest::FileDisk> srcOwned;
  if (!oneFile) srcOwned = OpenImageDisk(srcPath, srcSectorSize, true);
  vtest::FileDisk& srcDisk = oneFile ? *dstDisk : *srcOwned;

  const Region srcRegion = PlaceRegion(srcDisk, arguments.Number("--src-start"),
                                       arguments.Number("--src-count"), srcPath);
  const Region dstRegion = PlaceRegion(*dstDisk, arguments.Number("--dst-start"),
                                       arguments.Number("--dst-count"), dstPath);
  // The source is described as the engine knows its partitions: by a query first. A failed
  // query stays in the record; a raw copy needs nothing from it, a file-system copy fails with
  // the reason the source is not that file system.
  PartitionParameters source = RegionRecord(srcDisk, srcRegion);
  source.fsType = type;
  source.probe = 1;
  const ErrorText queried = resizer::GetPartitionParameters(source);
  if (type != resizer::kFsNone) ThrowOnError(queried);
  PartitionParameters target = RegionRecord(*dstDisk, dstRegion);
  FormatParameters format = NewFormat(type);
  format.blockSectorsWanted = uint8_t(blockSectors);
  ApplyLayoutOptions(arguments, format);
  format.fsByte = arguments.Has("--keep-grid") ? 1 : 0;
  if (const auto label = arguments.Text("--label")) {
    format.labelGiven = 1;
    format.label = EncodeLabel(*label, type);
  }
  uint8_t changed = 0;
  const ErrorText error = resizer::CopyPartition(target, source, format, &changed);
  if (error && changed) PrintLine("changed", 1);
  ThrowOnError(error);
  // A copy inside one image may move the start forward onto the source's cluster grid: the
  // caller finds the volume here.
  PrintLine("startSector", target.startSector);
  PrintRecord(target);
}

void RunLabel(const Arguments& arguments) {
  arguments.ExpectPositional(2, "label IMAGE LABEL [--type T|--probe T]");
  arguments.ExpectOptions({"--type", "--probe", "--sector-size", "--start", "--count"});
  OpenedRegion opened = OpenRegion(arguments, arguments.Positional(0), false);
  PartitionParameters partition = RegionRecord(*opened.disk, opened.region);
  ApplyTypeOption(arguments, partition);
  // The label's form depends on the file system, so find out which one it is first.
  ThrowOnError(resizer::GetPartitionParameters(partition));
  FormatParameters format = NewFormat(partition.fsType);
  format.labelGiven = 1;
  format.label = EncodeLabel(arguments.Positional(1), partition.fsType);
  uint8_t changed = 0;
  const ErrorText error = resizer::SetPartitionVolumeLabel(partition, format, &changed);
  if (error && changed) PrintLine("changed", 1);
  ThrowOnError(error);
  PrintRecord(partition);
}

namespace {

// A folder name given on the command line: ASCII only, as the tests need.
std::u16string FolderName(const std::string& text) {
  std::u16string name;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 127) throw ToolError("--folder takes ASCII only");
    name.push_back(static_cast<char16_t>(c));
  }
  return name;
}

}  // namespace

void RunMerge(const Arguments& arguments) {
  arguments.ExpectPositional(
      3,
      "merge FIRST SECOND TARGET --folder NAME [--type T] [--block-sectors N] "
      "[--first-start S] [--first-count N] [--second-start S] "
      "[--second-count N] [--target-start S] [--target-count N]");
  arguments.ExpectOptions({"--folder", "--type", "--block-sectors", "--first-start",
                           "--first-count", "--second-start", "--second-count", "--target-start",
                           "--target-count"});
  const auto folderText = arguments.Text("--folder");
  if (!folderText) throw ToolError("merge needs --folder");
  const std::u16string folder = FolderName(*folderText);
  // Images named twice are one device, so the merge sees when the regions share a disk.
  std::vector<std::pair<std::string, std::unique_ptr<vtest::FileDisk>>> disks;
  const auto diskOf = [&](const std::string& path) -> vtest::FileDisk& {
    for (auto& [openedPath, disk] : disks) {
      if (SameFile(openedPath, path)) return *disk;
    }
    disks.emplace_back(path, OpenImageDisk(path, kDefaultSectorSize, false));
    return *disks.back().second;
  };
  const auto record = [&](size_t position, const std::string& name) {
    const std::string& path = arguments.Positional(position);
    vtest::FileDisk& disk = diskOf(path);
    return RegionRecord(disk, PlaceRegion(disk, arguments.Number("--" + name + "-start"),
                                          arguments.Number("--" + name + "-count"), path));
  };
  PartitionParameters first = record(0, "first");
  PartitionParameters second = record(1, "second");
  PartitionParameters target = record(2, "target");
  for (PartitionParameters* source : {&first, &second}) {
    source->probe = 1;
    ThrowOnError(resizer::GetPartitionParameters(*source));
  }
  FormatParameters format = NewFormat(TypeCode(arguments, "--type").value_or(first.fsType));
  format.mergeFolder = folder.c_str();
  const uint32_t blockSectors = arguments.Number("--block-sectors", 0);
  if (blockSectors > 0xFF) throw ToolError("--block-sectors takes at most 255");
  format.blockSectorsWanted = uint8_t(blockSectors);
  uint8_t changed = 0;
  const ErrorText error = resizer::MergePartitions(target, first, second, format, &changed);
  if (error && changed) PrintLine("changed", 1);
  ThrowOnError(error);
  PrintRecord(target);
}

}  // namespace fsproc_tool
