#include "imaging/archive/parameter_buffers.h"

#include <utility>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/partition_records.h"
#include "imaging/archive/record.h"
#include "imaging/archive/record_markers.h"

namespace resizer {

namespace {

const char kPartitionBufferTooSmall[] =
    "\001Internal error: buffer too small for PartitionParameters";
const char kFormatBufferTooSmall[] = "\001Internal error: buffer too small for FormatParameters";

enum PartitionRecordId : uint32_t {
  kNotDetected = 120,
  kSnapshotStamp = 121,
};

enum FormatRecordId : uint32_t {
  kBlockSectorsWanted = 3,
  kMetaStartWanted = 22,
  kFatCountWanted = 28,
  kRootDirWanted = 29,
  kFsWordBWanted = 33,
  kLabel = 34,
  kNewVolumeId = 35,
  kHiddenBase = 122,
  kFormatFlag = 123,
  kKeepBlockGrid = 124,
  kMinimalSize = 125,
  kNoBootFix = 126,
  kMergeFolder = 127,
};

using FlagField = uint8_t FormatParameters::*;
struct FlagRecord {
  uint32_t id;
  FlagField field;
};
constexpr FlagRecord kFormatFlags[] = {
    {kFormatFlag, &FormatParameters::formatFlag},   {kKeepBlockGrid, &FormatParameters::fsByte},
    {kMinimalSize, &FormatParameters::minimalSize}, {kNewVolumeId, &FormatParameters::newVolumeId},
    {kNoBootFix, &FormatParameters::noBootFix},
};

void WriteInto(const RecordWriter& writer, void* buffer, size_t& length, ErrorText tooSmall) {
  if (writer.UsedSize() > length) throw Error(tooSmall);
  writer.Write(buffer);
  length = writer.UsedSize();
}

// The name as its UTF-16 units in little-endian order, without the terminator.
void EncodeMergeFolder(const char16_t* name, RecordWriter& writer) {
  std::vector<uint8_t> bytes;
  for (const char16_t* unit = name; *unit; ++unit) {
    bytes.push_back(static_cast<uint8_t>(*unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(*unit >> 8));
  }
  writer.Add(kMergeFolder, bytes.data(), bytes.size(), /*force=*/true);
}

// The stored units, zero-terminated; the writer may have trimmed the last unit's high byte.
MergeFolderName DecodeMergeFolder(RecordReader& reader) {
  const auto value = reader.Find(kMergeFolder);
  if (!value) return nullptr;
  const size_t units = ((value->size() + 3) & ~size_t{1}) / 2;
  MergeFolderName name(new char16_t[units]());
  for (size_t i = 0; i < value->size(); ++i)
    name[i / 2] = static_cast<char16_t>(name[i / 2] | (*value)[i] << (8 * (i % 2)));
  return name;
}

void EncodeFormatRecords(const FormatParameters& block, RecordWriter& writer) {
  EncodeFsTypeMarker(writer, block.fsType);
  EncodeOptionRecords(writer, block.fsOptions, block.fsOptionMask);
  writer.Add(kBlockSectorsWanted, &block.blockSectorsWanted, 1);
  writer.AddInteger(kMetaStartWanted, block.metaStartWanted);
  writer.Add(kFatCountWanted, &block.fatCountWanted, 1);
  writer.AddInteger(kRootDirWanted, block.rootDirWanted);
  writer.AddInteger(kFsWordBWanted, block.fsWordBWanted);
  writer.AddInteger(kHiddenBase, block.hiddenBase);
  if (block.labelGiven) writer.Add(kLabel, block.label.data(), block.label.size(), /*force=*/true);
  for (const FlagRecord& flag : kFormatFlags) AddFlagMarker(writer, flag.id, block.*flag.field);
  if (block.mergeFolder) EncodeMergeFolder(block.mergeFolder, writer);
}

void DecodeFormatRecords(FormatParameters& block, RecordReader& reader) {
  block.fsType = DecodeFsTypeMarker(reader);
  DecodeOptionRecords(reader, block.fsOptions, block.fsOptionMask);
  reader.Get(kBlockSectorsWanted, &block.blockSectorsWanted, 1);
  reader.GetInteger(kMetaStartWanted, block.metaStartWanted);
  reader.Get(kFatCountWanted, &block.fatCountWanted, 1);
  reader.GetInteger(kRootDirWanted, block.rootDirWanted);
  reader.GetInteger(kFsWordBWanted, block.fsWordBWanted);
  reader.GetInteger(kHiddenBase, block.hiddenBase);
  block.labelGiven = reader.Get(kLabel, block.label.data(), block.label.size()) ? 1 : 0;
  for (const FlagRecord& flag : kFormatFlags) block.*flag.field = ReadFlagMarker(reader, flag.id);
}

}  // namespace

int EncodePartitionParameters(void* buffer, size_t& length, const PartitionParameters& block) {
  MemoryGuard guard;
  RecordWriter writer;
  EncodePartitionRecords(block, writer);
  AddFlagMarker(writer, kNotDetected, block.probe);
  writer.AddInteger(kSnapshotStamp, block.snapshotStamp);
  WriteInto(writer, buffer, length, kPartitionBufferTooSmall);
  return 0;
}

int DecodePartitionParametersFromBuffer(const void* buffer, size_t length,
                                        PartitionParameters& block) {
  MemoryGuard guard;
  RecordReader reader;
  reader.Parse(buffer, length);
  DecodePartitionParameters(block, reader);
  block.probe = ReadFlagMarker(reader, kNotDetected);
  reader.GetInteger(kSnapshotStamp, block.snapshotStamp);
  reader.CheckAllUsed();
  return 0;
}

int EncodeFormatParameters(void* buffer, size_t& length, const FormatParameters& block) {
  MemoryGuard guard;
  RecordWriter writer;
  EncodeFormatRecords(block, writer);
  WriteInto(writer, buffer, length, kFormatBufferTooSmall);
  return 0;
}

int DecodeFormatParameters(const void* buffer, size_t length, FormatParameters& block,
                           MergeFolderName& mergeFolder) {
  MemoryGuard guard;
  ClearFormatParameters(block);
  RecordReader reader;
  reader.Parse(buffer, length);
  DecodeFormatRecords(block, reader);
  MergeFolderName name = DecodeMergeFolder(reader);
  reader.CheckAllUsed();
  if (name) {
    mergeFolder = std::move(name);
    block.mergeFolder = mergeFolder.get();
  }
  return 0;
}

}  // namespace resizer
