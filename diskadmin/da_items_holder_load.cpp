// Loading a holder's values from the engine, before and after the queued operations. The engine
// is looked up once per load: a load makes some ninety calls.
#include <algorithm>
#include <optional>

#include "core/size_text.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "operations/fs_texts.h"

using namespace diskadmin;
using DaProcessor::EngineSeam;

void FXVDaHolder::loadValues(EngineSeam& engine) {
  number = int32_t(engine.Query(QueryNumber));
  value250 = int32_t(engine.Query(QueryValue250));
  typeByte = uint8_t(engine.Query(QueryTypeByte));
  fsKind = int32_t(engine.Query(QueryFsKind));
  sectorSize = uint32_t(engine.Query(QuerySectorSize));
  pendingValueB = int32_t(engine.Query(QuerySmallestSize));
  pendingValueA = int32_t(engine.Query(QueryLargestSize));
  letter = driveLetterQuery(engine);
  freeSectors = uint32_t(engine.Query(QueryFreeSectors));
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

uint32_t flagWhen(EngineSeam& engine, int query, uint32_t flag) {
  return engine.Query(query) != 0 ? flag : 0;
}

}  // namespace

void FXVDaHolder::loadFlags(EngineSeam& engine, bool hadPartition) {
  constexpr uint32_t kLastCountableSector = 0xFFFFFFFF;
  uint32_t computed =
      flagWhen(engine, QueryActive, FlagActive) | flagWhen(engine, QueryHidden, FlagHidden) |
      flagWhen(engine, QuerySpaceKnown, FlagSpaceKnown) |
      flagWhen(engine, QueryUnformatted, FlagUnformatted) |
      flagWhen(engine, QueryUsable, FlagUsable) | namingFlags(engine.Query(QueryNamingMode));
  if (hadPartition)
    computed |= flagWhen(engine, QueryExamined, FlagExamined);
  else
    computed |= FlagNoPartition;
  if (engine.Query(QueryMark) != 0 || engine.Query(QueryUserValue) != 0) computed |= FlagMarked;
  if (uint32_t(engine.Query(QueryLastSector)) == kLastCountableSector) computed |= FlagHugeDisk;
  flags = (flags & FlagsKeptOnLoad) | computed;
}

void FXVDaHolder::loadAllocated(EngineSeam& engine, bool pendingResult) {
  fsBytesHigh = uint32_t(engine.Query(QueryFsBytesHigh));
  fsBytesLow = uint32_t(engine.Query(QueryFsBytesLow));
  flags |= flagWhen(engine, QueryResult158, FlagResult158) |
           flagWhen(engine, QueryPendingKind, FlagPendingKind);
  startSector = uint32_t(engine.Query(pendingResult ? QueryResultStart : QueryStart));
  sizeSectors = uint32_t(engine.Query(pendingResult ? QueryResultSize : QuerySize));
  if (intptr_t path = engine.Query(QueryPath); path != 0) pathText = wideText(path);
  if (intptr_t extra = engine.Query(QueryExtraText); extra != 0) extraText = wideText(extra);
  kind = engine.Query(QueryVolumeDisk) != 0 ? KindVolume
         : engine.Query(QueryPrimary) != 0  ? KindPrimary
                                            : KindLogical;
  labelText = volumeLabelText(engine);
  problemCode = int32_t(engine.Query(QueryProblem));
}

namespace {

enum class Side { Before, After };

void selectSide(EngineSeam& engine, const FXVDaHolder& holder, Side side) {
  if (side == Side::Before) {
    engine.Command(SavedBeforeSwitch, 1);
    engine.Command(SavedDisk, engine.Query(QueryPendingDisk));
  } else {
    engine.Command(SavedBeforeSwitch, 0);
    holder.selectIn(engine);
  }
}

// The number's text in the style, formatted through `text`, one buffer for the four reads of a
// load, made for the first number that has a text. A partition no queued operation touches has
// the same text before and after them: `same` is shared then instead of making a second copy.
[[gnu::noinline]] FXUnicodeString numberText(std::optional<Processor::String>& text, int mode,
                                             intptr_t number, const FXUnicodeString& same) {
  if (!text) text.emplace();
  const int32_t length = DaProcessor::PartitionNumberText(*text, mode, number);
  if (length == 0) return FXUnicodeString();
  if (length == same.length() && std::equal(same.array(), same.array() + length, text->getBuffer()))
    return same;
  return fromProcessorString(*text);
}

// The current partition's number text in the style (query 250, as DaProcessor's
// CurrentPartitionNumberText reads it); most partitions have none.
inline FXUnicodeString detailsText(EngineSeam& engine, std::optional<Processor::String>& text,
                                   int mode, const FXUnicodeString& same = FXUnicodeString()) {
  const intptr_t number = engine.Query(QueryValue250);
  if (!DaProcessor::IsShownPartitionNumber(number)) return FXUnicodeString();
  return numberText(text, mode, number, same);
}

}  // namespace

// The engine answers for the disks before the queued operations while switch 126 is 1.
void FXVDaHolder::loadBeforeAndAfter(EngineSeam& engine) {
  std::optional<Processor::String> text;
  engine.Command(SavedNotation, 2);
  selectSide(engine, *this, Side::Before);
  numberTextBefore = detailsText(engine, text, DaProcessor::kDetailsBiosName);
  selectSide(engine, *this, Side::After);
  numberTextAfter = detailsText(engine, text, DaProcessor::kDetailsBiosName, numberTextBefore);
  engine.Command(SavedNotation, 0);
  selectSide(engine, *this, Side::Before);
  deviceTextBefore = detailsText(engine, text, DaProcessor::kDetailsDeviceName);
  selectSide(engine, *this, Side::After);
  deviceTextAfter = detailsText(engine, text, DaProcessor::kDetailsDeviceName, deviceTextBefore);
  char16_t* const schemes[2][2] = {{&letterBeforeA, &letterAfterA},
                                   {&letterBeforeB, &letterAfterB}};
  for (int scheme = 0; scheme < 2; ++scheme) {
    engine.Command(SavedLetterScheme, 2 + scheme);
    engine.Command(SavedBeforeSwitch, 1);
    *schemes[scheme][0] = driveLetterQuery(engine);
    engine.Command(SavedBeforeSwitch, 0);
    *schemes[scheme][1] = driveLetterQuery(engine);
  }
}

void FXVDaHolder::load() {
  if (isLoaded()) return;
  EngineStateBracket bracket({SavedComputer, SavedDisk, SavedCursorDisk, SavedPartition,
                              SavedBeforeSwitch, SavedNotation, SavedLetterScheme});
  EngineSeam& engine = bracket.engine;
  bool pendingResult = engine.Query(QueryPendingResult) != 0;
  if (!pendingResult) selectIn(engine);
  bool hadPartition = engine.Query(QueryPartitionObject) != 0;
  loadValues(engine);
  loadFlags(engine, hadPartition);
  if (kind > KindUnallocated || pendingResult) loadAllocated(engine, pendingResult);
  auto bytes = double(byteCount());
  sizeUnit = Processor::ChooseSizeUnit(bytes, 0);
  sizeDecimals = Processor::ChooseSizeDecimals(bytes, sizeUnit, 1000);
  layoutLetter = uint8_t(engine.Query(QueryLayoutLetter));
  if (!pendingResult) loadBeforeAndAfter(engine);
  flags |= FlagLoaded;
}
