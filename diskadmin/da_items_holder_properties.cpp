// The numbered properties of a holder: the partition list's columns and the properties view.
#include <cstdio>
#include <memory>

#include <unicode/numfmt.h>

#include "core/size_text.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "operations/fs_texts.h"

using namespace diskadmin;

namespace {

// Sector numbers and percentages through the default locale's number format; 64 bits, so an
// end sector past 2^32 is shown as it is.
FXUnicodeString decimalText(uint64_t value) {
  if (value <= UINT32_MAX) return FXUnicodeString::fromUnsigned(uint32_t(value));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(status));
  icu::UnicodeString text;
  if (U_SUCCESS(status)) format->format(int64_t(value), text);
  return FXUnicodeString::fromUnicodeString(text);
}

FXUnicodeString sizeText(uint64_t bytes, int32_t unit, int32_t decimals) {
  return fromProcessorString(Processor::FormatSize(double(bytes), unit, decimals));
}

// A share of the size in whole percent, "<1" for a share below one; a size of 0 has none.
FXUnicodeString percentText(uint32_t part, uint32_t size) {
  if (size == 0) return FXUnicodeString::fromUnsigned(0);
  uint64_t percent = 100 * uint64_t(part) / size;
  return percent == 0 ? FXUnicodeString::fromUtf16(u"<1") : decimalText(percent);
}

FXUnicodeString letterOrDash(char16_t letter) {
  return FXUnicodeString::fromChar(letter != 0 ? letter : u'-');
}

FXUnicodeString joinedChange(const FXUnicodeString& before, const FXUnicodeString& after) {
  FXUnicodeString text = FXUnicodeString::concatUtf16(before, u" -> ");
  return FXUnicodeString::concat(text, after);
}

bool letterChange(char16_t before, char16_t after, FXUnicodeString& text) {
  if (before == 0 && after == 0) return false;
  text = before == after ? FXUnicodeString::fromChar(after)
                         : joinedChange(letterOrDash(before), letterOrDash(after));
  return true;
}

FXUnicodeString notationText(const FXUnicodeString& before, const FXUnicodeString& after) {
  bool changed = !before.empty() && FXUnicodeString::compareStrings(before, after) != 0;
  return changed ? joinedChange(before, after) : after;
}

// "7h", "83h", "0Bh", "0BCh": a leading 0 keeps the number from reading as a word.
FXUnicodeString typeNumberText(uint8_t type) {
  const int firstDigit = type >= 0x10 ? type >> 4 : type;
  char text[8];
  std::snprintf(text, sizeof text, "%s%Xh", firstDigit >= 0xA ? "0" : "", type);
  return FXUnicodeString::fromCodepage(text, "");
}

int layoutNameSlot(uint8_t letter) {
  switch (letter) {
    case 'B':
      return 1297;
    case 'D':
      return 972;
    case 'T':
      return 1636;
    case 'U':
      return 866;
    default:
      return 0;
  }
}

FXUnicodeString flagsText(const FXVDaHolder& holder) {
  FXUnicodeString text;
  auto append = [&text](int slot) {
    if (!text.empty()) text = FXUnicodeString::concatChar(text, u',');
    text = FXUnicodeString::concat(text, catalogue(slot));
  };
  if (holder.kind == FXVDaHolder::KindPrimary) text = catalogue(1742);
  if (holder.flags & FXVDaHolder::FlagActive) append(1740);
  if (holder.flags & FXVDaHolder::FlagHidden) append(1741);
  return text;
}

}  // namespace

const FXUnicodeString& FXVDaHolder::fsTypeName() const {
  TypeNameKept& kept = typeNameKept;
  // The resize rules decide some names, so they are part of what the name was made from.
  if (!kept.made || kept.typeByte != typeByte || kept.fsKind != fsKind ||
      kept.rules != resize_enabled) {
    kept.text = partitionFsTypeText(typeByte, fsKind);
    kept.typeByte = typeByte;
    kept.fsKind = fsKind;
    kept.rules = resize_enabled;
    kept.made = true;
  }
  return kept.text;
}

bool FXVDaHolder::nameProperty(FXUnicodeString& text) const {
  constexpr int kUnformattedSlot = 1483;
  constexpr int kFreeSpaceSlot = 2436;
  if (flags & FlagNoPartition) {
    bool named = getProperty(6, text);
    if (!named) text = FXUnicodeString();
    return named;
  }
  if (flags & FlagUnformatted)
    text = catalogue(kUnformattedSlot);
  else if (layoutNameSlot(layoutLetter) != 0)
    text = catalogue(layoutNameSlot(layoutLetter));
  else if (kind == KindUnallocated)
    text = catalogue(kFreeSpaceSlot);
  else if (kind < KindPrimary)
    text = partitionTypeName(typeByte);
  else
    text = fsTypeName();
  return true;
}

bool FXVDaHolder::spaceProperty(int32_t id, FXUnicodeString& text) const {
  if ((flags & FlagSpaceKnown) == 0) return false;
  uint32_t freeShown = sizeSectors - usedSectors();
  switch (id) {
    case 9:
      text = sizeText(uint64_t(sectorSize) * freeShown, sizeUnit, sizeDecimals);
      return true;
    case 10:
      text = percentText(freeShown, sizeSectors);
      return true;
    case 11:
      text = sizeText(uint64_t(sectorSize) * usedSectors(), sizeUnit, sizeDecimals);
      return true;
    default:
      text = percentText(usedSectors(), sizeSectors);
      return true;
  }
}

bool FXVDaHolder::notationProperty(int32_t id, FXUnicodeString& text) const {
  if (kind < KindPrimary) return false;
  bool device = id >= 20;
  const FXUnicodeString& before = device ? deviceTextBefore : numberTextBefore;
  const FXUnicodeString& after = device ? deviceTextAfter : numberTextAfter;
  if (id == 18 || id == 20) {
    text = notationText(before, after);
    return true;
  }
  text = after;
  return !after.empty();
}

bool FXVDaHolder::getProperty(int32_t id, FXUnicodeString& text) const {
  bool allocated = kind >= KindPrimary;
  bool answered = false;
  switch (id) {
    case 0:
    case 1:
    case 2:
      return nameProperty(text);
    case 3:
      text = labelText;
      return true;
    case 4:
      if (letter == 0) break;
      text = FXUnicodeString::fromChar(letter);
      return true;
    case 5:
      if (allocated) text = typeNumberText(typeByte);
      return allocated;
    case 6:
      if (allocated) text = FXUnicodeString::fromUtf16(DaProcessor::FsKindName(fsKind, typeByte));
      return allocated;
    case 7:
      text = flagsText(*this);
      return true;
    case 8:
      text = sizeText(byteCount(), sizeUnit, sizeDecimals);
      return true;
    case 9:
    case 10:
    case 11:
    case 12:
      answered = spaceProperty(id, text);
      break;
    case 13:
      if (number == 0) break;
      text = FXUnicodeString::fromInt(number);
      return true;
    case 14:
      text = decimalText(startSector);
      return true;
    case 15:
      // A holder of no sectors ends where it starts.
      text = decimalText(uint64_t(startSector) + sizeSectors - (sizeSectors != 0 ? 1 : 0));
      return true;
    case 16:
      return letterChange(letterBeforeA, letterAfterA, text);
    case 17:
      return letterChange(letterBeforeB, letterAfterB, text);
    case 18:
    case 19:
    case 20:
    case 21:
      return notationProperty(id, text);
    case 23:
      if (!allocated) return false;
      text = sizeText(uint64_t(fsBytesHigh) << 32 | fsBytesLow, Processor::kAutoSizeUnit,
                      Processor::kAutoSizeDecimals);
      return true;
    case 24:
      text = pathText;
      return true;
    case 25:
      text = extraText;
      return true;
  }
  if (!answered) text = FXUnicodeString();
  return answered;
}
