#include "tools/fsproc/image_region.h"

#include <sys/stat.h>

#include "tools/fsproc/tool_arguments.h"

namespace fsproc_tool {

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::unique_ptr<vtest::FileDisk> OpenImageDisk(const std::string& path, uint32_t sectorSize,
                                               bool readOnly) {
  auto disk = vtest::FileDisk::OpenImage(path, sectorSize, readOnly);
  if (!disk)
    throw ToolError("cannot open " + path + " as a disk of " + std::to_string(sectorSize) +
                    "-byte sectors");
  return disk;
}

Region PlaceRegion(const simpledisk& disk, std::optional<uint32_t> start,
                   std::optional<uint32_t> count, const std::string& what) {
  const uint64_t sectors = uint64_t(disk.last_sector) + 1;
  Region region{start.value_or(0), 0};
  if (region.start >= sectors)
    throw ToolError(what + ": the start sector lies beyond the image's " + std::to_string(sectors) +
                    " sectors");
  region.count = count.value_or(uint32_t(sectors - region.start));
  if (region.count == 0 || region.start + uint64_t(region.count) > sectors)
    throw ToolError(what + ": the region must hold 1 to " + std::to_string(sectors - region.start) +
                    " sectors");
  return region;
}

OpenedRegion OpenRegion(const Arguments& arguments, const std::string& path, bool readOnly,
                        uint32_t defaultSectorSize) {
  OpenedRegion opened;
  const uint32_t sectorSize = arguments.Number("--sector-size", defaultSectorSize);
  opened.disk = OpenImageDisk(path, sectorSize, readOnly);
  opened.region =
      PlaceRegion(*opened.disk, arguments.Number("--start"), arguments.Number("--count"), path);
  return opened;
}

resizer::PartitionParameters RegionRecord(simpledisk& disk, const Region& region) {
  resizer::PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = disk.sector_size;
  record.startSector = region.start;
  record.regionSectors = region.count;
  return record;
}

resizer::FormatParameters NewFormat(uint32_t fsType) {
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = fsType;
  return format;
}

std::optional<uint32_t> TypeCode(const Arguments& arguments, const char* name) {
  const std::optional<uint32_t> code = arguments.Number(name);
  if (code && *code >= resizer::kFsTypeCount)
    throw ToolError(std::string(name) + ": file-system types are 0 to " +
                    std::to_string(resizer::kFsTypeCount - 1));
  return code;
}

void ApplyTypeOption(const Arguments& arguments, resizer::PartitionParameters& record) {
  const std::optional<uint32_t> only = TypeCode(arguments, "--type");
  const std::optional<uint32_t> hint = TypeCode(arguments, "--probe");
  if (only && hint) throw ToolError("--type and --probe exclude each other");
  record.fsType = only.value_or(hint.value_or(resizer::kFsNone));
  record.probe = only ? 0 : 1;
}

void ThrowOnError(resizer::ErrorText message) {
  if (message) throw ToolError(resizer::ErrorDescription(message));
}

}  // namespace fsproc_tool
