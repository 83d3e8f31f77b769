#pragma once
// The engine calls of the disk-administration items and texts: queries and commands by number,
// and the state bracket that keeps the caller's engine selection over a read that moves it.

#include <cstdint>
#include <initializer_list>

#include "operations/engine_seam.h"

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

// Pushes a marker, the disk filter while one is in use, then each listed setting; the destructor
// restores everything pushed since the marker.
class EngineStateBracket {
 public:
  explicit EngineStateBracket(std::initializer_list<int> settings, bool withFilter = true);
  ~EngineStateBracket();
  EngineStateBracket(const EngineStateBracket&) = delete;
  EngineStateBracket& operator=(const EngineStateBracket&) = delete;
};

// The letter 'A' to 'Z' of query 54, else 0.
char16_t driveLetterQuery();

}  // namespace diskadmin
