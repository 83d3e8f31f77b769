#pragma once
// The engine selection bracket: the screens' settings saved behind a marker before they look at
// another partition, and everything since the marker restored afterwards.

#include <cstdint>

namespace diskadmin {

void saveEngineSelection();
void restoreEngineSelection();
// Command 51: the partition with the handle becomes the engine's current one.
void selectPartition(intptr_t partition);

// Runs read with partition selected inside the bracket; returns what read returned.
template <class Read>
auto readWithPartitionSelected(intptr_t partition, Read&& read) {
  saveEngineSelection();
  selectPartition(partition);
  auto result = read();
  restoreEngineSelection();
  return result;
}

}  // namespace diskadmin
