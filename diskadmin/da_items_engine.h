#pragma once
// The engine calls of the disk-administration items and texts: queries and commands by number,
// and the state bracket that keeps the caller's engine selection over a read that moves it.

#include <cstdint>
#include <initializer_list>

#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"
#include "toolkit/text/unicode_string.h"

namespace diskadmin {

inline intptr_t daQuery(int id) { return DaProcessor::Engine().Query(id); }
inline void daCommand(int code, intptr_t value) { DaProcessor::Engine().Command(code, value); }

// Settings the bracket can save, by their command numbers.
enum : int {
  SavedComputer = 36,
  SavedDisk = 42,
  SavedPartition = 50,
  SavedBeforeSwitch = 126,
  SavedCursorDisk = 133,
  SavedLetterScheme = 134,
  SavedNotation = 137,
};

// The queries the items read, by number.
enum : int {
  QueryActive = 2,
  QueryFilterInUse = 6,
  QueryVolumeDisk = 14,
  QueryExamined = 24,
  QueryMark = 27,
  QueryComputer = 36,
  QueryNumber = 41,
  QueryDisk = 42,
  QueryDiskNumber = 43,
  QueryHidden = 49,
  QueryPartitionObject = 50,
  QueryPartition = 51,
  QueryLetter = 54,
  QueryPath = 58,
  QueryTypeByte = 65,
  QueryUserValue = 66,
  QueryPendingKind = 73,
  QueryPendingDisk = 74,
  QueryStart = 76,
  QueryFsKind = 82,
  QueryPrimary = 91,
  QuerySize = 93,
  QueryNamingMode = 108,
  QueryResult158 = 158,
  QueryPendingResult = 160,
  QueryInterface = 184,
  QueryInterfaceChannel = 185,
  QueryInterfaceFirst = 186,
  QueryInterfaceSecond = 187,
  QueryUsable = 192,
  QueryModel = 193,
  QueryLastSector = 197,
  QueryName = 199,
  QueryLayoutLetter = 200,
  QueryFreeSectors = 206,
  QueryProblem = 211,
  QueryResultStart = 216,
  QueryResultSize = 217,
  QueryCanTakePartition = 227,
  QuerySpaceKnown = 228,
  QueryUnformatted = 230,
  QueryAllocated = 231,
  QueryLastHead = 244,
  QuerySectorsPerTrack = 245,
  QueryLargestSize = 246,
  QuerySmallestSize = 247,
  QueryValue250 = 250,
  QuerySectorSize = 261,
  QuerySerialBytes = 262,
  QueryFsBytesHigh = 267,
  QueryFsBytesLow = 268,
  QueryExtraText = 274,
};

// Pushes a marker, the disk filter while one is in use, then each listed setting; the destructor
// restores everything pushed since the marker. `engine` is the engine of the whole read, looked
// up once for the many calls of a load.
// Defined here so that a bracket's constant list of settings unrolls where it is made.
class EngineStateBracket {
 public:
  explicit EngineStateBracket(std::initializer_list<int> settings, bool withFilter = true)
      : engine(DaProcessor::Engine()) {
    constexpr int kPushValue = 60, kMarker = 139, kDiskFilter = 34;
    engine.Command(kPushValue, kMarker);
    if (withFilter && engine.Query(QueryFilterInUse) != 0) engine.Command(kPushValue, kDiskFilter);
#pragma GCC unroll 8
    for (int setting : settings) engine.Command(kPushValue, setting);
  }
  ~EngineStateBracket() {
    constexpr int kPopValue = 59, kMarker = 139;
    engine.Command(kPopValue, kMarker);
  }
  EngineStateBracket(const EngineStateBracket&) = delete;
  EngineStateBracket& operator=(const EngineStateBracket&) = delete;

  DaProcessor::EngineSeam& engine;
};

}  // namespace diskadmin

// Defined here, beside the engine, for the loads and walks that select a holder many times.
inline void FXVDaHolder::selectIn(DaProcessor::EngineSeam& engine) const {
  if (kind >= KindPrimary) {
    engine.Command(51, partition);
    return;
  }
  engine.Command(42, disk);
  engine.Command(48, startSector);
}

namespace diskadmin {

// The letter 'A' to 'Z' of query 54, else 0.
char16_t driveLetterQuery();
inline char16_t driveLetterQuery(DaProcessor::EngineSeam& engine) {
  auto letter = char16_t(engine.Query(QueryLetter) & 0xFFFF);
  return letter >= u'A' && letter <= u'Z' ? letter : 0;
}
// The zero-ended UTF-16 text a query's answer points at; empty for null.
FXUnicodeString wideText(intptr_t answer);
FXUnicodeString wideTextQuery(int id);
// Steps the partition cursor with command 16 until done answers true or no partition is left;
// bounded, so an engine that never ends its walk cannot hang the GUI.
template <class Done>
void stepPartitions(DaProcessor::EngineSeam& engine, Done&& done) {
  constexpr int kMostPartitions = 1 << 16;
  for (int step = 0; step < kMostPartitions; ++step) {
    engine.Command(16, 0);
    if (engine.Query(QueryPartitionObject) == 0 || done()) return;
  }
}

}  // namespace diskadmin
