// A disk: its size, interface, names and the drive letters of its partitions.
#include <bitset>
#include <string>

#include "core/size_text.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaDisk, FXVDaBrowserItem, nullptr);

using namespace diskadmin;

FXVDaDisk::FXVDaDisk(const FXVDaBrowserItem* parentItem)
    : FXVDaDisk(parentItem ? parentItem->sharedCopy() : nullptr) {}

FXVDaDisk::FXVDaDisk(std::shared_ptr<const FXVDaBrowserItem> parentItem)
    : FXVDaBrowserItem(KindDisk, std::move(parentItem)),
      computer(daQuery(QueryComputer)),
      disk(daQuery(QueryDisk)) {
  if (daQuery(QueryVolumeDisk) != 0) {
    kind = KindVolumeDisk;
    return;
  }
  layoutLetter = int32_t(daQuery(QueryLayoutLetter));
  if (layoutLetter != 0) kind = layoutLetter == 'B' ? KindBDisk : KindLetterDisk;
}

int32_t FXVDaDisk::relation(const FXVBrowserItem* other) const {
  if (other == nullptr) return Unrelated;
  int32_t otherKind = other->getKind();
  if (otherKind >= KindDisk && otherKind <= KindVolumeDisk) {
    const auto* otherDisk = daItemAs<FXVDaDisk>(other);
    return otherDisk != nullptr && otherDisk->disk == disk ? Same : Unrelated;
  }
  if (otherKind == KindExtended) {
    const auto* extended = daItemAs<FXVDaExtended>(other);
    return extended != nullptr && extended->disk == disk ? Contains : Unrelated;
  }
  if (otherKind < KindHolder || otherKind > KindVolume) return Unrelated;
  const auto* holder = daItemAs<FXVDaHolder>(other);
  return holder != nullptr && holder->disk == disk ? Contains : Unrelated;
}

FXVBrowserItem* FXVDaDisk::clone() const { return new FXVDaDisk(*this); }
uint64_t FXVDaDisk::identityKey() const { return uint64_t(uintptr_t(disk)) * 31 + KindDisk; }

void FXVDaDisk::selectInEngine() const {
  daCommand(42, disk);
  daCommand(50, 0);
}

uint64_t FXVDaDisk::byteCount() const { return uint64_t(sectorCount) * sectorSize; }

void FXVDaDisk::load() {
  if (isLoaded()) return;
  EngineStateBracket bracket({SavedComputer, SavedDisk, SavedCursorDisk, SavedPartition});
  selectInEngine();
  diskNumber = int32_t(daQuery(QueryDiskNumber));
  loadLetters();
  flags = 0;
  loadSize();
  loadInterface();
  if (daQuery(QueryFilterInUse) != 0) flags |= FlagShowNumbers;
  nameText = wideTextQuery(QueryName);
  modelText = fromCodePage(reinterpret_cast<const char*>(daQuery(QueryModel)));
  flags |= FlagLoaded;
}

void FXVDaDisk::loadLetters() {
  std::bitset<26> marked;
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  engine.Command(50, 0);
  stepPartitions(engine, [&] {
    if (char16_t letter = driveLetterQuery(engine)) marked.set(letter - u'A');
    return false;
  });
  std::u16string text;
  for (int i = 0; i < 26; ++i) {
    if (!marked.test(i)) continue;
    if (!text.empty()) text += u", ";
    text += char16_t(u'A' + i);
    text += u':';
  }
  lettersText = text.empty() ? FXUnicodeString() : FXUnicodeString::fromUtf16(text.c_str());
}

// A disk of 2^32 sectors or more reports its last sector as 0xFFFFFFFF; its size cannot be
// told, so it is flagged rather than shown wrapped to a tiny count.
void FXVDaDisk::loadSize() {
  constexpr uint32_t kLastCountableSector = 0xFFFFFFFF;
  sectorSize = uint32_t(daQuery(QuerySectorSize));
  auto lastSector = uint32_t(daQuery(QueryLastSector));
  sectorCount = lastSector + 1;
  if (lastSector == kLastCountableSector) flags |= FlagHugeDisk;
  auto bytes = double(byteCount());
  sizeUnit = Processor::ChooseSizeUnit(bytes, 0);
  sizeDecimals = Processor::ChooseSizeDecimals(bytes, sizeUnit, 1000);
}

void FXVDaDisk::loadInterface() {
  interfaceCode = int32_t(daQuery(QueryInterface));
  if (interfaceCode == 0) return;
  interfaceChannel = int32_t(daQuery(QueryInterfaceChannel));
  interfaceFirstFlag = int32_t(daQuery(QueryInterfaceFirst));
  interfaceSecondFlag = int32_t(daQuery(QueryInterfaceSecond));
}

namespace {

FXUnicodeString interfacePosition(const FXVDaDisk& disk) {
  FXUnicodeString text = FXUnicodeString::fromUtf16(u"(");
  text = FXUnicodeString::concat(text, FXUnicodeString::fromInt(disk.interfaceChannel));
  text = FXUnicodeString::concatUtf16(text, u") ");
  text = FXUnicodeString::concat(text, catalogue(disk.interfaceFirstFlag ? 1978 : 1975));
  text = FXUnicodeString::concatChar(text, u' ');
  return FXUnicodeString::concat(text, catalogue(disk.interfaceSecondFlag ? 1980 : 1973));
}

int layoutLetterSlot(int32_t letter) {
  switch (letter) {
    case 'D':
      return 973;
    case 'B':
      return 653;
    case 'T':
      return 1637;
    case 'U':
      return 867;
    default:
      return 0;
  }
}

}  // namespace

bool FXVDaDisk::getProperty(int32_t id, FXUnicodeString& text) const {
  switch (id) {
    case 1:
      if (!isLoaded() || (flags & FlagHugeDisk) != 0) break;
      text = kind == KindVolumeDisk ? FXUnicodeString()
                                    : fromProcessorString(Processor::FormatSize(
                                          double(byteCount()), sizeUnit, sizeDecimals));
      return true;
    case 2:
      text = FXUnicodeString::fromInt(diskNumber);
      return true;
    case 3:
      text = nameText;
      return true;
    case 4:
      text = modelText;
      return true;
    case 5:
      text = diskInterfaceText(interfaceCode);
      return true;
    case 6:
      if (interfaceCode != 2 && interfaceCode != 3) return false;
      text = interfacePosition(*this);
      return true;
    case 7:
      if (layoutLetterSlot(layoutLetter) == 0) return false;
      text = catalogue(layoutLetterSlot(layoutLetter));
      return true;
  }
  text = FXUnicodeString();
  return false;
}
