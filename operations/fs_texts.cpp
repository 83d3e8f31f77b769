#include "operations/fs_texts.h"

#include "core/converter.h"
#include "core/number_format.h"
#include "disk/fs_kind.h"
#include "disk/partition_types.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"

namespace DaProcessor {
namespace {

constexpr int kUnknownSlot = 2471;
constexpr int kMismatchPatternSlot = 869;
constexpr int32_t kTypeNameCapacity = 1024;

int KindSlot(int kind, int fat_width) {
  switch (kind) {
    case 0:
      return 955;
    case 1:
      return 958;
    case 2:
      return 953;
    case 3:
      return 948;
    case 4:
      return 947;
    case 5:
      return 959;
    case 6:
      return 956;
    case 7:
      return 952;
    case 8:
      return fat_width == 12 ? 949 : 950;
    case 9:
      return 951;
    case 10:
      return 954;
    default:
      return kUnknownSlot;
  }
}

Processor::String WidenedName(const char* name) {
  char16_t buffer[kTypeNameCapacity];
  auto converter = Processor::CreateFastConverter();
  int32_t length = 0;
  while (name[length] != 0 && length < kTypeNameCapacity) ++length;
  int32_t units = converter ? converter->Decode(buffer, kTypeNameCapacity, name, length) : 0;
  return Processor::String(buffer, units);
}

// Style 1: d(BIOS number - 128)p(partition number).
void BiosNameText(Processor::String& text, intptr_t number) {
  text = u"d(";
  if (Engine().Query(da_qry::kBiosNumberKnown) != 0) {
    text += DecimalText(static_cast<int32_t>(Engine().Query(da_qry::kBiosNumber) - 128));
  } else {
    text += u'?';
  }
  text += u")p(";
  text += DecimalText(static_cast<int32_t>(number));
  text += u')';
}

// Style 2: the archive's name for the partition, or the Linux device name from the disk's bus.
void DeviceNameText(Processor::String& text, intptr_t number) {
  if (IsArchiveComputer()) {
    intptr_t name = Engine().Query(da_qry::kVolumeName);
    if (name != 0) {
      text = EngineWideText(name);
      return;
    }
  }
  intptr_t bus = Engine().Query(da_qry::kBusKind);
  intptr_t controller = Engine().Query(da_qry::kController);
  intptr_t channel = Engine().Query(da_qry::kChannel);
  intptr_t unit = Engine().Query(da_qry::kUnit);
  if (bus != 2 && bus != 3) {
    text = u"sd?";
  } else if (controller != 0 || channel > 1 || unit > 1 || channel < 0 || unit < 0) {
    text = u"hd?";
  } else {
    text = u"hd";
    text += static_cast<char16_t>(u'a' + 2 * channel + unit);
  }
  text += DecimalText(static_cast<int32_t>(number));
}

// Styles 1 and 2 of the partition with the number; a number not shown leaves text unchanged.
void NumberedDetails(Processor::String& text, int style, intptr_t number) {
  if (!IsShownPartitionNumber(number)) return;
  if (style == kDetailsBiosName) {
    BiosNameText(text, number);
  } else {
    DeviceNameText(text, number);
  }
}

bool DetailsOfCurrent(Processor::String& text, int style) {
  if (style == kDetailsShortName) {
    if (IsArchiveComputer()) return DetailsOfCurrent(text, kDetailsDeviceName);
    return PartitionText(text, 0);
  }
  if (style != kDetailsBiosName && style != kDetailsDeviceName) return false;
  NumberedDetails(text, style, Engine().Query(da_qry::kExtraValue));
  return true;
}

}  // namespace

const char16_t* FsKindName(int kind, int fat_width) {
  return CatalogTextOrEmpty(KindSlot(kind, fat_width));
}

Processor::String PartitionTypeName(uint8_t type) {
  if (const char* name = part_type_name(type)) return WidenedName(name);
  Processor::String out(CatalogTextOrEmpty(kUnknownSlot));
  out += u'(';
  out += NumberText(1, type, 2);
  out += u')';
  return out;
}

int32_t PartitionTypeText(Processor::String& text, uint8_t type) {
  text = u"0x";
  text += NumberText(1, type, 2);
  Processor::String name = PartitionTypeName(type);
  if (!name.isEmpty()) {
    text += u" (";
    text += name;
    text += u')';
  }
  return text.length();
}

int32_t FileSystemText(Processor::String& text, uint8_t type, int kind) {
  Processor::String name(FsKindName(kind, 16));
  if (part_type_matches_fs_kind(kind, type)) {
    text = name;
    if (part_type_is_lba(type)) text += u" (LBA)";
    return text.length();
  }
  if (kind != 0 || fs_kind_from_part_type(type) != 0) {
    Processor::String type_text;
    PartitionTypeText(type_text, type);
    std::vector<Processor::FormatArgument> arguments;
    arguments.push_back(Processor::FormatArgument::Text(name));
    arguments.push_back(Processor::FormatArgument::Text(type_text));
    text = FormatCatalogPattern(kMismatchPatternSlot, arguments);
    return text.length();
  }
  return PartitionTypeText(text, type);
}

bool PartitionDetailsText(Processor::String& text, int style, intptr_t partition_handle) {
  if (partition_handle == 0) return DetailsOfCurrent(text, style);
  PushEngineSelection2();
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition_handle);
  bool produced = DetailsOfCurrent(text, style);
  PopEngineSelection2();
  return produced;
}

int32_t CurrentPartitionNumberText(Processor::String& text, int style) {
  if (style != kDetailsBiosName && style != kDetailsDeviceName) return 0;
  return PartitionNumberText(text, style, Engine().Query(da_qry::kExtraValue));
}

int32_t PartitionNumberText(Processor::String& text, int style, intptr_t number) {
  if (style != kDetailsBiosName && style != kDetailsDeviceName) return 0;
  if (!IsShownPartitionNumber(number)) return 0;
  text.truncate(0);
  NumberedDetails(text, style, number);
  return text.length();
}

}  // namespace DaProcessor
