#include "diskadmin/da_display_texts.h"

#include <cstdio>
#include <iterator>

#include "core/markup.h"
#include "disk/chs.h"
#include "disk/fs_kind.h"
#include "disk/partition_types.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "operations/fs_texts.h"
#include "operations/volume_label.h"
#include "widgets/dialogs/message_arg.h"

namespace {

constexpr int kUnknownSlot = 2471;
constexpr int kMismatchPattern = 869;
constexpr int kUnknownInterfaceSlot = 2472;
constexpr uint8_t kSafeholdType = 0xBC;
constexpr int kFatWidthUnknown = 16;

// The catalogue slots of the short names, by file-system kind; 0 where a kind has none.
constexpr int kShortNameSlots[] = {485, 491, 472, 459, 457, 503, 487, 0, 461, 463, 480};
// The catalogue slots of the interface names, by interface code 1 to 8.
constexpr int kInterfaceSlots[] = {1977, 1963, 1962, 1960, 1981, 1969, 1984, 1976};

FXUnicodeString fromProcessor(const Processor::String& text) {
  return diskadmin::fromProcessorString(text);
}

// The ASCII text of a C formatting buffer.
FXUnicodeString asciiText(const char* text) { return FXUnicodeString::fromCodepage(text, ""); }

FXUnicodeString hexWords(const uint8_t* bytes, int words, bool highFirst) {
  char buffer[40] = {};
  int used = 0;
  for (int i = 0; i < words; ++i) {
    int word = highFirst ? words - 1 - i : i;
    unsigned value = bytes[2 * word] | (bytes[2 * word + 1] << 8);
    used += std::snprintf(buffer + used, sizeof buffer - used, i == 0 ? "%04X" : "-%04X", value);
  }
  return asciiText(buffer);
}

// The 16 bytes in stored order, grouped 4-2-2-2-6.
FXUnicodeString uuidText(const uint8_t* bytes) {
  char buffer[40] = {};
  int used = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) buffer[used++] = '-';
    used += std::snprintf(buffer + used, sizeof buffer - used, "%02X", bytes[i]);
  }
  return asciiText(buffer);
}

}  // namespace

FXUnicodeString partitionTypeName(uint8_t type) {
  if (part_type_name(type) != nullptr) return fromProcessor(DaProcessor::PartitionTypeName(type));
  char digits[8];
  std::snprintf(digits, sizeof digits, "(%X)", type);
  return FXUnicodeString::concat(diskadmin::catalogue(kUnknownSlot), asciiText(digits));
}

FXUnicodeString partitionTypeText(uint8_t type) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "0x%x", type);
  FXUnicodeString text = asciiText(digits);
  FXUnicodeString name = partitionTypeName(type);
  if (name.empty()) return text;
  text = FXUnicodeString::concatUtf16(text, u" (");
  return FXUnicodeString::concatChar(FXUnicodeString::concat(text, name), u')');
}

FXUnicodeString partitionFsTypeText(uint8_t type, int32_t fsKind) {
  if (part_type_matches_fs_kind(fsKind, type)) {
    Processor::String text;
    DaProcessor::FileSystemText(text, type, fsKind);
    return fromProcessor(text);
  }
  if (type == kSafeholdType) return partitionTypeName(type);
  if (fsKind == 0 && fs_kind_from_part_type(type) == 0) return partitionTypeText(type);
  return diskadmin::pattern(kMismatchPattern, {fileSystemName(fsKind), partitionTypeText(type)});
}

FXUnicodeString fileSystemName(int32_t fsKind) {
  return FXUnicodeString::fromUtf16(DaProcessor::FsKindName(fsKind, kFatWidthUnknown));
}

FXUnicodeString fileSystemShortName(int32_t fsKind) {
  if (fsKind < 0 || fsKind >= int32_t(std::size(kShortNameSlots))) return {};
  int slot = kShortNameSlots[fsKind];
  return slot == 0 ? FXUnicodeString() : diskadmin::catalogue(slot);
}

FXUnicodeString diskInterfaceText(int32_t interfaceCode) {
  if (interfaceCode < 1 || interfaceCode > int32_t(std::size(kInterfaceSlots)))
    return diskadmin::catalogue(kUnknownInterfaceSlot);
  return diskadmin::catalogue(kInterfaceSlots[interfaceCode - 1]);
}

// Read into a buffer on the stack: most partitions have no label, and every loaded item asks.
FXUnicodeString volumeLabelText(const uint8_t* label, int32_t fsKind) {
  constexpr int32_t kLongestLabel = 64;
  char16_t units[kLongestLabel + 1];
  const int32_t length = DaProcessor::GetVolumeLabel(
      units, kLongestLabel + 1, label, fsKind == 0 ? DaProcessor::kPendingKind : fsKind);
  if (length <= 0 || length > kLongestLabel) return FXUnicodeString();
  return FXUnicodeString::fromUtf16N(units, length);
}

// The same two queries as GetVolumeLabel's (52, then 82), through an engine the caller has
// looked up; nothing is decoded when there is nothing to decode, as for most partitions.
FXUnicodeString volumeLabelText(DaProcessor::EngineSeam& engine) {
  const auto* label = reinterpret_cast<const uint8_t*>(engine.Query(da_qry::kLabel));
  const auto kind = int32_t(engine.Query(da_qry::kFsType));
  if (label == nullptr || fs_kind_label_length(kind) == 0) return FXUnicodeString();
  return volumeLabelText(label, kind);
}

void setVolumeLabelText(const FXUnicodeString& text) {
  DaProcessor::SetVolumeLabel(text.array(), text.length());
}

FXUnicodeString volumeSerialText() {
  using namespace diskadmin;
  const auto* bytes = reinterpret_cast<const uint8_t*>(daQuery(QuerySerialBytes));
  if (bytes == nullptr) return {};
  switch (daQuery(QueryFsKind)) {
    case 3:
    case 4:
      return uuidText(bytes);
    case 6:
      return hexWords(bytes, 4, true);
    case 8:
    case 9:
      return hexWords(bytes, 2, true);
    default:
      return {};
  }
}

FXUnicodeString sectorToChsText(DaChsTriple& out, uint32_t sector) {
  using namespace diskadmin;
  chs_geometry geometry;
  {
    EngineStateBracket bracket({SavedDisk});
    daCommand(SavedDisk, daQuery(QueryPendingDisk));
    geometry.sectors_per_track = uint8_t(daQuery(QuerySectorsPerTrack));
    geometry.highest_head = uint8_t(daQuery(QueryLastHead));
  }
  out = {};
  // Without sectors per track there is no position to name.
  if (geometry.sectors_per_track == 0) return FXUnicodeString::fromChar(u'-');
  chs_address address = lba_to_chs(sector, geometry);
  out.sector = address.sector;
  out.head = address.head;
  out.cylinder = address.cylinder;
  char text[40];
  std::snprintf(text, sizeof text, "%u/%u/%u", unsigned(out.cylinder), unsigned(out.head),
                unsigned(out.sector));
  return asciiText(text);
}

FXUnicodeString formatMessage4(const FXUnicodeString& pattern, int32_t first, int32_t second,
                               int32_t third, int32_t fourth) {
  const MessageArg arguments[] = {first, second, third, fourth};
  return formatMessage(pattern, arguments, 4);
}

FXUnicodeString formatMessage2(const FXUnicodeString& pattern, const FXUnicodeString& text,
                               int32_t value) {
  const MessageArg arguments[] = {text, value};
  return formatMessage(pattern, arguments, 2);
}

FXUnicodeString literalMarkupText(const FXUnicodeString& text) {
  Processor::String units(text.array(), text.length());
  return fromProcessor(Processor::LiteralMarkup(units));
}

FXUnicodeString literalLabelText(const FXUnicodeString& text) {
  FXUnicodeString shown;
  for (int32_t at = 0; at < text.length(); ++at) {
    const char16_t unit = text.unitAt(at);
    if (unit == u'&') shown.appendChar(u'&');
    shown.appendChar(unit == u'\t' ? u' ' : unit);
  }
  return shown;
}
