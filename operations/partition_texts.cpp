#include "operations/partition_texts.h"

#include <cstring>

#include "core/converter.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "operations/fs_texts.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

constexpr int kNoTextSlot = 2077;
constexpr int kDiskPatternSlot = 626;
constexpr int kNoDiskSlot = 654;
constexpr int kLastErrorCode = 37;

// Catalogue slots of error codes 0 to 37; 0 where the engine's own text is shown.
constexpr int kErrorSlots[kLastErrorCode + 1] = {
    0,    0,    2068, 2069, 2081, 2065, 2066, 2060, 2070, 2075, 2079, 2050, 0,
    0,    2049, 2064, 2078, 0,    2054, 2061, 2062, 2059, 2048, 2055, 2056, 2051,
    2063, 2047, 2058, 2057, 2076, 2080, 2052, 2074, 2046, 2045, 2067, 2053,
};

Processor::String EngineErrorText(const char* engine_text) {
  Processor::String out;
  if (engine_text == nullptr || engine_text[0] == 0)
    return Processor::String(CatalogTextOrEmpty(kNoTextSlot));
  auto converter = Processor::CreateConverter(Processor::kConverterDefaultCodePage);
  if (converter)
    converter->DecodeToString(out, engine_text, static_cast<int32_t>(std::strlen(engine_text)));
  return out;
}

char16_t LetterOfCurrent() {
  intptr_t letter = Engine().Query(da_qry::kDriveLetter);
  return letter >= u'A' && letter <= u'Z' ? static_cast<char16_t>(letter) : 0;
}

void ShortNameOfCurrent(Processor::String& text) {
  if (IsArchiveComputer()) {
    text.remove();
    PartitionDetailsText(text, kDetailsDeviceName, 0);
    return;
  }
  if (char16_t letter = LetterOfCurrent()) {
    text = letter;
    text += u':';
    return;
  }
  text = DecimalText(static_cast<int32_t>(Engine().Query(da_qry::kCurrentDisk)));
  text += u'-';
  text += DecimalText(static_cast<int32_t>(Engine().Query(da_qry::kExtraValue)));
}

Processor::String PendingLabel() {
  Processor::String label;
  GetVolumeLabel(label);
  return label;
}

}  // namespace

bool IsArchiveComputer() { return Engine().Query(da_qry::kComputerWord) == kArchiveComputer; }

int32_t ErrorText(Processor::String& text, int code, const char* engine_text) {
  text.remove();
  if (code == 0) return 0;
  bool own_text = code < 0 || code > kLastErrorCode || kErrorSlots[code] == 0;
  if (own_text) {
    text = EngineErrorText(engine_text);
  } else {
    text = CatalogTextOrEmpty(kErrorSlots[code]);
  }
  return text.length();
}

bool PartitionText(Processor::String& text, intptr_t partition_handle) {
  if (partition_handle == 0) {
    ShortNameOfCurrent(text);
    return true;
  }
  PushEngineSelection2();
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition_handle);
  ShortNameOfCurrent(text);
  PopEngineSelection2();
  return true;
}

int32_t PartitionCaption(Processor::String& text, const Processor::String& label,
                         const Processor::String& detail, const Processor::String& fallback) {
  Processor::String name = label.isEmpty() ? PendingLabel() : label;
  if (IsArchiveComputer()) {
    text.remove();
    PartitionDetailsText(text, kDetailsDeviceName, 0);
    if (!name.isEmpty()) {
      text += u" (";
      text += name;
      text += u')';
    }
    return text.length();
  }
  if (name.isEmpty()) name = fallback;
  if (name.isEmpty()) name = FsKindName(static_cast<int>(Engine().Query(da_qry::kFsType)), 16);
  text = name;
  Processor::String shown = detail;
  if (shown.isEmpty()) PartitionText(shown, 0);
  if (!shown.isEmpty()) {
    text += u" (";
    text += shown;
    text += u')';
  }
  return text.length();
}

int32_t DiskCaption(Processor::String& text, int32_t disk_number) {
  if (IsArchiveComputer()) {
    Processor::String stored = EngineWideText(Engine().Query(da_qry::kAuxBlock2));
    if (!stored.isEmpty()) {
      text = stored;
      return text.length();
    }
  }
  int32_t number =
      disk_number != 0 ? disk_number : static_cast<int32_t>(Engine().Query(da_qry::kDiskIndex));
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Int32(number));
  text = FormatCatalogPattern(kDiskPatternSlot, arguments);
  return text.length();
}

int32_t NoDiskText(Processor::String& text) {
  text = CatalogTextOrEmpty(kNoDiskSlot);
  return text.length();
}

char16_t DriveLetterOf(intptr_t partition_handle) {
  if (partition_handle == 0) return LetterOfCurrent();
  PushEngineSelection2();
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition_handle);
  char16_t letter = LetterOfCurrent();
  PopEngineSelection2();
  return letter;
}

}  // namespace DaProcessor
