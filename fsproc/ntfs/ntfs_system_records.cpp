// The sixteen system records of a new volume, their file names and security descriptors.

#include <array>
#include <cstring>
#include <string_view>

#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kExpandable[] = "\001Internal error: init called for expandable record";
const char kNotInitialized[] = "\001Internal error: record not initialized";
const char kBadNameRecord[] = "\001Internal error: invalid FILE record number in GetFileNameStream";
const char kZeroSize[] = "\001Internal error: non-resident attribute can't have zero size";

constexpr std::array<std::u16string_view, 11> kSystemNames = {
    u"$MFT",    u"$MFTMirr", u"$LogFile", u"$Volume", u"$AttrDef", u".",
    u"$Bitmap", u"$Boot",    u"$BadClus", u"$Quota",  u"$UpCase"};

constexpr uint32_t kHiddenSystem = 0x6;
constexpr uint32_t kRootAttributes = 0x10000006;

// Self-relative descriptors, owner and group the Administrators group.
constexpr uint8_t kDescriptorA[104] = {
    0x01, 0x00, 0x04, 0x80, 0x48, 0x00, 0x00, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x14, 0x00, 0x00, 0x00,
    // DACL: two access-allowed ACEs, read for Local System and Administrators.
    0x02, 0x00, 0x34, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x89, 0x00, 0x12, 0x00,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00,
    0x89, 0x00, 0x12, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00,
    0x20, 0x02, 0x00, 0x00,
    // Owner and group.
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00};

constexpr uint8_t kDescriptorB[80] = {
    0x01, 0x00, 0x04, 0x80, 0x30, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x14, 0x00, 0x00, 0x00,
    // DACL: full control for Everyone, inherited by files and folders.
    0x02, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x14, 0x00, 0xFF, 0x01, 0x1F, 0x00,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    // Owner and group.
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00};

// Descriptor A with read and write access.
std::array<uint8_t, 104> DescriptorC() {
  std::array<uint8_t, 104> c;
  std::memcpy(c.data(), kDescriptorA, c.size());
  Put32(c.data(), 32, 0x0012019F);
  Put32(c.data(), 52, 0x0012019F);
  return c;
}

uint32_t RoundUp8(uint32_t v) { return (v + 7) & ~7u; }

// Appends an attribute of length bytes before the end marker and fills the common header.
uint8_t* AppendAttribute(FileRecord& record, uint32_t type, uint32_t length, bool nonResident,
                         std::u16string_view name, uint32_t nameOffset) {
  const uint32_t offset = record.UsedSize() - 8;
  uint8_t* a = record.ResizeAttr(offset, length, true);
  uint8_t* p = record.Data();
  const uint16_t id = U16(p, kRecNextAttributeId);
  Put16(p, kRecNextAttributeId, static_cast<uint16_t>(id + 1));
  Put32(a, kAttrType, type);
  a[kAttrNonResident] = nonResident ? 1 : 0;
  a[kAttrNameLength] = static_cast<uint8_t>(name.size());
  Put16(a, kAttrNameOffset, static_cast<uint16_t>(name.empty() ? 0 : nameOffset));
  Put16(a, kAttrId, id);
  for (size_t i = 0; i < name.size(); ++i) Put16(a, nameOffset + 2 * uint32_t(i), name[i]);
  return a;
}

uint8_t* AppendResident(FileRecord& record, uint32_t type, const void* value, uint32_t length,
                        std::u16string_view name = {}, bool indexed = false) {
  const uint32_t valueOffset = kResidentHeader + RoundUp8(2 * uint32_t(name.size()));
  uint8_t* a =
      AppendAttribute(record, type, RoundUp8(valueOffset + length), false, name, kResidentHeader);
  Put32(a, kAttrValueLength, length);
  Put16(a, kAttrValueOffset, static_cast<uint16_t>(valueOffset));
  a[kAttrIndexedFlag] = indexed ? 1 : 0;
  if (length) std::memcpy(a + valueOffset, value, length);
  return a;
}

std::u16string Widen(const char* name) {
  std::u16string wide;
  for (; name && *name; ++name) wide += static_cast<char16_t>(static_cast<uint8_t>(*name));
  return wide;
}

}  // namespace

uint64_t NTFSProcessor::NTFSTime() const {
  if (formatTime == 0) formatTime = uint64_t{CurrentTime()} * 10000000 + 116444736000000000ull;
  return formatTime;
}

uint32_t NTFSProcessor::GetFileNameStream(uint32_t record, uint8_t* destination) const {
  if (record > kUpCaseRecord) throw Error(kBadNameRecord);
  const std::u16string_view name = kSystemNames[record];
  const uint32_t size = kNameText + 2 * static_cast<uint32_t>(name.size());
  if (!destination) return size;
  const uint64_t cluster = ClusterBytes();
  uint64_t dataSize = 0;
  switch (record) {
    case kMftRecord:
      dataSize = uint64_t{recordCount} * recordSize * kSector;
      break;
    case kMirrorRecord:
      dataSize = uint64_t{mirrorCount} * recordSize * kSector;
      break;
    case kLogFileRecord:
      dataSize = uint64_t{logClusters} * cluster;
      break;
    case kAttrDefRecord:
      dataSize = 36000;
      break;
    case kBitmapRecord:
      dataSize = (uint64_t{blockCount} + 63) / 64 * 8;
      break;
    case kBootRecord:
      dataSize = uint64_t{bootClusters} * cluster;
      break;
    case kUpCaseRecord:
      dataSize = 0x20000;
      break;
    default:
      break;
  }
  std::memset(destination, 0, size);
  Put64(destination, kNameParent, uint64_t{kRootRecord} | uint64_t{kRootRecord} << 48);
  for (uint32_t i = 0; i < 4; ++i) Put64(destination, 0x08 + 8 * i, NTFSTime());
  Put64(destination, kNameAllocatedSize, (dataSize + cluster - 1) / cluster * cluster);
  Put64(destination, kNameDataSize, dataSize);
  Put32(destination, kNameFileAttributes, record == kRootRecord ? kRootAttributes : kHiddenSystem);
  destination[kNameLength] = static_cast<uint8_t>(name.size());
  destination[kNameNamespace] = 3;
  for (size_t i = 0; i < name.size(); ++i) Put16(destination, kNameText + 2 * uint32_t(i), name[i]);
  return size;
}

void NTFSProcessor::AddNonResidentAttribute(FileRecord& record, uint32_t type, const char* name,
                                            uint32_t firstCluster, uint64_t dataSize) const {
  if (dataSize == 0) throw Error(kZeroSize);
  const std::u16string wide = Widen(name);
  const uint32_t nameBytes = (static_cast<uint32_t>(wide.size()) + 3) / 4 * 8;
  const uint64_t clusters = (dataSize + ClusterBytes() - 1) / ClusterBytes();
  RunlistWriter pairs(-1);
  pairs.Add(firstCluster, clusters);
  const uint32_t pairsLength = pairs.Encode();
  const uint32_t pairsOffset = kNonResidentHeader + nameBytes;
  uint8_t* a = AppendAttribute(record, type, RoundUp8(pairsOffset + pairsLength), true, wide,
                               kNonResidentHeader);
  Put64(a, kAttrLowestVcn, 0);
  Put64(a, kAttrHighestVcn, clusters - 1);
  Put16(a, kAttrPairsOffset, static_cast<uint16_t>(pairsOffset));
  Put64(a, kAttrAllocatedSize, clusters * ClusterBytes());
  Put64(a, kAttrDataSize, dataSize);
  Put64(a, kAttrInitializedSize, dataSize);
  std::memcpy(a + pairsOffset, pairs.Bytes().data(), pairsLength);
}

void NTFSProcessor::WriteSystemRecord(FileRecord& record) const {
  if (record.expandable) throw Error(kExpandable);
  uint8_t* p = record.Data();
  const uint32_t n = record.Number();
  if (!record.Valid() || !record.InUse() || U64(p, kRecBaseReference) != 0 ||
      U32(p, U16(p, kRecFirstAttribute)) != kEndMarker) {
    throw Error(kNotInitialized);
  }
  std::array<uint8_t, 48> standard{};
  for (uint32_t i = 0; i < 4; ++i) Put64(standard.data(), 8 * i, NTFSTime());
  Put32(standard.data(), 0x20, n == kRootRecord ? kRootAttributes : kHiddenSystem);
  AppendResident(record, kStandardInformation, standard.data(), 48);
  if (n >= kSystemRecords) {
    Put16(record.Data(), kRecFlags, U16(record.Data(), kRecFlags) & ~kRecInUse);
    return;
  }
  if (n <= kUpCaseRecord) {
    Put16(record.Data(), kRecLinkCount, 1);
    std::array<uint8_t, 2 * 16 + kNameText> name{};
    const uint32_t size = GetFileNameStream(n, name.data());
    AppendResident(record, kFileName, name.data(), size, {}, true);
  }
  if (n == kRootRecord) {
    AppendResident(record, kSecurityDescriptor, kDescriptorB, sizeof kDescriptorB);
  } else if (n == kVolumeRecord || n == 9 || n > kUpCaseRecord) {
    const auto c = DescriptorC();
    AppendResident(record, kSecurityDescriptor, c.data(), uint32_t(c.size()));
  } else {
    AppendResident(record, kSecurityDescriptor, kDescriptorA, sizeof kDescriptorA);
  }
  if (n == kVolumeRecord) {
    uint32_t length = kLabelBytes;
    while (length >= 2 && label[length - 1] == 0 && label[length - 2] == 0) length -= 2;
    AppendResident(record, kVolumeName, label.data(), length);
    std::array<uint8_t, 12> information{};
    information[8] = 1;
    information[9] = 2;
    AppendResident(record, kVolumeInformation, information.data(), 12);
  }
  switch (n) {
    case kMftRecord:
    case kMirrorRecord:
    case kLogFileRecord:
    case kAttrDefRecord:
    case kBitmapRecord:
    case kBootRecord:
    case kUpCaseRecord: {
      std::array<uint8_t, 2 * 16 + kNameText> name{};
      GetFileNameStream(n, name.data());
      AddNonResidentAttribute(record, kData, nullptr, FileFirstBlock(n),
                              U64(name.data(), kNameDataSize));
      break;
    }
    case kRootRecord:
      break;
    default:
      AppendResident(record, kData, nullptr, 0);
      break;
  }
  if (n == kBadClusRecord) {
    // One sparse run over the whole volume.
    RunlistWriter pairs(-1);
    pairs.Add(kSparseRun, blockCount);
    const uint32_t pairsLength = pairs.Encode();
    uint8_t* a = AppendAttribute(record, kData, RoundUp8(72 + pairsLength), true, u"$Bad",
                                 kNonResidentHeader);
    const uint64_t bytes = uint64_t{blockCount} * ClusterBytes();
    Put64(a, kAttrHighestVcn, blockCount - 1);
    Put16(a, kAttrPairsOffset, 72);
    Put64(a, kAttrAllocatedSize, bytes);
    Put64(a, kAttrDataSize, bytes);
    std::memcpy(a + 72, pairs.Bytes().data(), pairsLength);
  }
  if (n == kRootRecord) {
    std::array<uint8_t, 56> root{};
    Put32(root.data(), 0x00, kFileName);
    Put32(root.data(), 0x04, 1);
    Put32(root.data(), kRootBlockSize, 4096);
    root[kRootClustersPerBlock] = static_cast<uint8_t>(blockSectors > 8 ? 8 : 8 / blockSectors);
    uint8_t* header = root.data() + kRootHeader;
    Put32(header, kHeaderEntriesOffset, 16);
    Put32(header, kHeaderIndexLength, 40);
    Put32(header, kHeaderAllocatedSize, 40);
    Put32(header, kHeaderFlags, 1);
    uint8_t* end = header + 16;
    Put16(end, kEntryLength, 24);
    Put16(end, kEntryFlags, kEntrySubnode | kEntryLast);
    AppendResident(record, kIndexRoot, root.data(), 56, u"$I30");
    AddNonResidentAttribute(record, kIndexAllocation, "$I30", mirrorStart - 7 / blockSectors - 1,
                            4096);
    const std::array<uint8_t, 8> bitmap{1};
    AppendResident(record, kBitmapAttribute, bitmap.data(), 8, u"$I30");
    Put16(record.Data(), kRecFlags, U16(record.Data(), kRecFlags) | kRecDirectory);
  }
  if (n == kMftRecord) {
    AddNonResidentAttribute(record, kBitmapAttribute, nullptr, mftStart - 1,
                            (uint64_t{recordCount} + 63) / 64 * 8);
  }
}

}  // namespace resizer
