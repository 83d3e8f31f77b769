// Loading a holder's values from the engine, before and after the queued operations.
#include "core/size_text.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "operations/fs_texts.h"

using namespace diskadmin;

void FXVDaHolder::load() {
  if (isLoaded()) return;
  EngineStateBracket bracket({SavedComputer, SavedDisk, SavedCursorDisk, SavedPartition,
                              SavedBeforeSwitch, SavedNotation, SavedLetterScheme});
  bool pendingResult = daQuery(QueryPendingResult) != 0;
  if (!pendingResult) selectInEngine();
  bool hadPartition = daQuery(QueryPartitionObject) != 0;
  loadValues();
  loadFlags(hadPartition);
  if (kind > KindUnallocated || pendingResult) loadAllocated(pendingResult);
  auto bytes = double(byteCount());
  sizeUnit = Processor::ChooseSizeUnit(bytes, 0);
  sizeDecimals = Processor::ChooseSizeDecimals(bytes, sizeUnit, 1000);
  layoutLetter = uint8_t(daQuery(QueryLayoutLetter));
  if (!pendingResult) loadBeforeAndAfter();
  flags |= FlagLoaded;
}

void FXVDaHolder::loadValues() {
  number = int32_t(daQuery(QueryNumber));
  value250 = int32_t(daQuery(QueryValue250));
  typeByte = uint8_t(daQuery(QueryTypeByte));
  fsKind = int32_t(daQuery(QueryFsKind));
  sectorSize = uint32_t(daQuery(QuerySectorSize));
  pendingValueB = int32_t(daQuery(QuerySmallestSize));
  pendingValueA = int32_t(daQuery(QueryLargestSize));
  letter = driveLetterQuery();
  freeSectors = uint32_t(daQuery(QueryFreeSectors));
}

namespace {

uint32_t namingFlags(intptr_t mode) {
  switch (mode) {
    case 3:
      return FXVDaHolder::FlagNamingDevices;
    case 2:
      return FXVDaHolder::FlagNamingMixed;
    case 1:
      return FXVDaHolder::FlagNamingLetters;
    default:
      return 0;
  }
}

uint32_t flagWhen(int query, uint32_t flag) { return daQuery(query) != 0 ? flag : 0; }

}  // namespace

void FXVDaHolder::loadFlags(bool hadPartition) {
  constexpr uint32_t kLastCountableSector = 0xFFFFFFFF;
  uint32_t computed = flagWhen(QueryActive, FlagActive) | flagWhen(QueryHidden, FlagHidden) |
                      flagWhen(QuerySpaceKnown, FlagSpaceKnown) |
                      flagWhen(QueryUnformatted, FlagUnformatted) |
                      flagWhen(QueryUsable, FlagUsable) | namingFlags(daQuery(QueryNamingMode));
  if (hadPartition)
    computed |= flagWhen(QueryExamined, FlagExamined);
  else
    computed |= FlagNoPartition;
  if (daQuery(QueryMark) != 0 || daQuery(QueryUserValue) != 0) computed |= FlagMarked;
  if (uint32_t(daQuery(QueryLastSector)) == kLastCountableSector) computed |= FlagHugeDisk;
  flags = (flags & FlagsKeptOnLoad) | computed;
}

void FXVDaHolder::loadAllocated(bool pendingResult) {
  fsBytesHigh = uint32_t(daQuery(QueryFsBytesHigh));
  fsBytesLow = uint32_t(daQuery(QueryFsBytesLow));
  flags |= flagWhen(QueryResult158, FlagResult158) | flagWhen(QueryPendingKind, FlagPendingKind);
  startSector = uint32_t(daQuery(pendingResult ? QueryResultStart : QueryStart));
  sizeSectors = uint32_t(daQuery(pendingResult ? QueryResultSize : QuerySize));
  if (intptr_t path = daQuery(QueryPath); path != 0) pathText = wideText(path);
  if (intptr_t extra = daQuery(QueryExtraText); extra != 0) extraText = wideText(extra);
  kind = daQuery(QueryVolumeDisk) != 0 ? KindVolume
         : daQuery(QueryPrimary) != 0  ? KindPrimary
                                       : KindLogical;
  labelText = volumeLabelText();
  problemCode = int32_t(daQuery(QueryProblem));
}

namespace {

enum class Side { Before, After };

void selectSide(const FXVDaHolder& holder, Side side) {
  if (side == Side::Before) {
    daCommand(SavedBeforeSwitch, 1);
    daCommand(SavedDisk, daQuery(QueryPendingDisk));
  } else {
    daCommand(SavedBeforeSwitch, 0);
    holder.selectInEngine();
  }
}

FXUnicodeString detailsText(int mode) {
  Processor::String text;
  DaProcessor::PartitionDetailsText(text, mode, 0);
  return fromProcessorString(text);
}

}  // namespace

// The engine answers for the disks before the queued operations while switch 126 is 1.
void FXVDaHolder::loadBeforeAndAfter() {
  daCommand(SavedNotation, 2);
  selectSide(*this, Side::Before);
  numberTextBefore = detailsText(DaProcessor::kDetailsBiosName);
  selectSide(*this, Side::After);
  numberTextAfter = detailsText(DaProcessor::kDetailsBiosName);
  daCommand(SavedNotation, 0);
  selectSide(*this, Side::Before);
  deviceTextBefore = detailsText(DaProcessor::kDetailsDeviceName);
  selectSide(*this, Side::After);
  deviceTextAfter = detailsText(DaProcessor::kDetailsDeviceName);
  char16_t* const schemes[2][2] = {{&letterBeforeA, &letterAfterA},
                                   {&letterBeforeB, &letterAfterB}};
  for (int scheme = 0; scheme < 2; ++scheme) {
    daCommand(SavedLetterScheme, 2 + scheme);
    daCommand(SavedBeforeSwitch, 1);
    *schemes[scheme][0] = driveLetterQuery();
    daCommand(SavedBeforeSwitch, 0);
    *schemes[scheme][1] = driveLetterQuery();
  }
}
