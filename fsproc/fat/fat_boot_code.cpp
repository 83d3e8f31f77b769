// Which boot program a FAT boot sector holds, and a template's program for a new boot sector.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kUnknownOsFat16[] = "\001Internal error: unknown OS for FAT16";
const char kUnknownOsFat32[] = "\001Internal error: unknown OS for FAT32";

constexpr uint32_t kFat16ProgramStart = 62;
constexpr uint32_t kFat32ProgramStart = 90;
// The loader name of kinds 5 and 6 follows these bytes, so the programs compare up to them.
constexpr uint32_t kKind5CompareEnd = 440;
constexpr uint32_t kKind6CompareEnd = 477;
constexpr uint32_t kSignatureOffset = 510;

// The kind-2 sector is the kind-3 one with every loader name changed; the names are as long.
constexpr std::string_view kNtLoader = "NTLDR";
constexpr std::string_view kCmLoader = "CMLDR";

struct KindSignature {
  uint32_t kind;
  std::string_view text;
};
// Searched in this order: a kind-2 sector still holds the kind-3 messages.
constexpr KindSignature kSignatures[] = {
    {1, "IO      SYSMSDOS   SYS"},
    {2, "CMLDR      "},
    {3, "NTLDR      "},
    {4, "PTSDOS  SYS"},
};

bool SameProgram(const uint8_t* sector, const uint8_t* bootTemplate, uint32_t start, uint32_t end) {
  return bootTemplate && std::memcmp(sector + start, bootTemplate + start, end - start) == 0;
}

bool Contains(const uint8_t* sector, uint32_t start, std::string_view text) {
  const auto* first = reinterpret_cast<const char*>(sector) + start;
  const std::string_view area(first, kSignatureOffset - start);
  return area.find(text) != std::string_view::npos;
}

uint32_t DetectKind(const uint8_t* sector, fat::BootSet set, uint32_t start) {
  if (SameProgram(sector, fat::BootTemplate(set, 6), start, kKind6CompareEnd)) return 6;
  if (SameProgram(sector, fat::BootTemplate(set, 5), start, kKind5CompareEnd)) return 5;
  for (const KindSignature& signature : kSignatures) {
    if (Contains(sector, start, signature.text)) return signature.kind;
  }
  return 0;
}

void ReplaceNtLoader(uint8_t* sector) {
  auto* text = reinterpret_cast<char*>(sector);
  char* const end = text + fat::kBootSectorBytes;
  for (char* at = std::search(text, end, kNtLoader.begin(), kNtLoader.end()); at != end;
       at = std::search(at + kNtLoader.size(), end, kNtLoader.begin(), kNtLoader.end())) {
    std::memcpy(at, kCmLoader.data(), kCmLoader.size());
  }
}

void CopyTemplate(uint8_t* sector, uint32_t kind, fat::BootSet set, const char* unknown) {
  const uint8_t* bootTemplate = fat::BootTemplate(set, kind == 2 ? 3 : kind);
  if (kind > 6 || !bootTemplate) throw Error(unknown);
  std::memcpy(sector, bootTemplate, fat::kBootSectorBytes);
  if (kind == 2) ReplaceNtLoader(sector);
}

}  // namespace

uint32_t FAT16Processor::DetectBootCode(const uint8_t* sector) const {
  return DetectKind(sector, fat::BootSet::kFat16, kFat16ProgramStart);
}

uint32_t FAT32Processor::DetectBootCode(const uint8_t* sector) const {
  return DetectKind(sector, fat::BootSet::kFat32, kFat32ProgramStart);
}

void FAT16Processor::WriteBootCode(uint8_t* sector, uint32_t kind) const {
  CopyTemplate(sector, kind, fat::BootSet::kFat16, kUnknownOsFat16);
}

void FAT32Processor::WriteBootCode(uint8_t* sector, uint32_t kind) const {
  CopyTemplate(sector, kind, fat::BootSet::kFat32, kUnknownOsFat32);
}

}  // namespace resizer
