#include "imaging/archive/placement_record.h"

#include "fsproc/generic/error.h"
#include "imaging/archive/record_markers.h"

namespace resizer {

namespace {

const char kUnknownHideMode[] = "\001Internal error: unknown hide mode";

enum RecordId : uint32_t {
  kFlagA = 56,
  kFlagB = 57,
  kHiddenByTypeMarker = 58,
  kHiddenByEmptyTypeMarker = 59,
  kPlacementByte = 60,
  kSectorCopy = 90,
  kVolumeGuid = 106,
};

constexpr std::array<uint32_t, kPlacementByteCount> kPlacementByteIds = {61, 62, 63, 64, 65,
                                                                         66, 67, 68, 107};
constexpr std::array<uint32_t, kPlacementWordCount> kPlacementWordIds = {69, 70, 71};

void EncodeHideMode(uint32_t hideMode, RecordWriter& writer) {
  switch (hideMode) {
    case kVisible:
      return;
    case kHiddenByType:
      AddMarker(writer, kHiddenByTypeMarker);
      return;
    case kHiddenByEmptyType:
      AddMarker(writer, kHiddenByEmptyTypeMarker);
      return;
    default:
      throw Error(kUnknownHideMode);
  }
}

// The first marker found wins; a second one stays unread and fails the completeness check.
uint32_t DecodeHideMode(RecordReader& reader) {
  if (HasMarker(reader, kHiddenByTypeMarker)) return kHiddenByType;
  if (HasMarker(reader, kHiddenByEmptyTypeMarker)) return kHiddenByEmptyType;
  return kVisible;
}

}  // namespace

PartitionPlacement UnsetPartitionPlacement() {
  PartitionPlacement placement{};
  placement.placementBytes.fill(kPlacementByteUnset);
  placement.placementWords.fill(kPlacementWordUnset);
  return placement;
}

void EncodePartitionExtra(const PartitionPlacement& placement, RecordWriter& writer) {
  AddFlagMarker(writer, kSectorCopy, placement.sectorCopy);
  AddFlagMarker(writer, kFlagA, placement.flagA);
  AddFlagMarker(writer, kFlagB, placement.flagB);
  EncodeHideMode(placement.hideMode, writer);
  writer.Add(kPlacementByte, &placement.placementByte, 1);
  for (size_t i = 0; i < kPlacementByteCount; ++i) {
    if (placement.placementBytes[i] == kPlacementByteUnset) continue;
    writer.Add(kPlacementByteIds[i], &placement.placementBytes[i], 1, /*force=*/true);
  }
  for (size_t i = 0; i < kPlacementWordCount; ++i) {
    if (placement.placementWords[i] == kPlacementWordUnset) continue;
    writer.AddInteger(kPlacementWordIds[i], placement.placementWords[i], /*force=*/true);
  }
  uint8_t guid[4 * 4];
  for (size_t i = 0; i < placement.volumeGuid.size(); ++i)
    Processor::StoreLe(&guid[4 * i], placement.volumeGuid[i]);
  writer.Add(kVolumeGuid, guid, sizeof guid);
  EncodeNameRecord(writer, placement.name);
}

void DecodePartitionExtra(PartitionPlacement& placement, RecordReader& reader) {
  placement = UnsetPartitionPlacement();
  placement.sectorCopy = ReadFlagMarker(reader, kSectorCopy);
  placement.flagA = ReadFlagMarker(reader, kFlagA);
  placement.flagB = ReadFlagMarker(reader, kFlagB);
  placement.hideMode = DecodeHideMode(reader);
  reader.Get(kPlacementByte, &placement.placementByte, 1);
  for (size_t i = 0; i < kPlacementByteCount; ++i) {
    uint8_t value = 0;
    if (reader.Get(kPlacementByteIds[i], &value, 1)) placement.placementBytes[i] = value;
  }
  for (size_t i = 0; i < kPlacementWordCount; ++i) {
    uint32_t value = 0;
    if (reader.GetInteger(kPlacementWordIds[i], value)) placement.placementWords[i] = value;
  }
  uint8_t guid[4 * 4];
  reader.Get(kVolumeGuid, guid, sizeof guid);
  for (size_t i = 0; i < placement.volumeGuid.size(); ++i)
    placement.volumeGuid[i] = Processor::LoadLe<uint32_t>(&guid[4 * i]);
  DecodeNameRecord(reader, placement.name);
}

}  // namespace resizer
