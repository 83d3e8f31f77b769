#pragma once
// The clone layout over the scripted engine: a model of two or more disks whose entries the
// partition cursor walks (command 29 through the view list, 50 and 51 to select), with the copy
// operation the layout begins on a source partition (10, 74, 82, 76, 93, 15) and the engine's
// verdict on its place (query 223, error 5 when the copy runs past the disk's end), and the
// journal marks of the mover wizards' fixture. GUI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "wizards/clone/clone_layout.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace layouttest {

inline constexpr intptr_t kSource = 0x210;
inline constexpr intptr_t kTarget = 0x220;

// One entry of a disk's line: a partition or a free region.
struct Entry {
  intptr_t handle = 0;
  intptr_t disk = kSource;
  bool partition = true;
  uint32_t start = 0;
  uint32_t size = 0;
  intptr_t type = 0x83;
  intptr_t fsKind = 4;
  // Bounds of a copy onto the target.
  uint32_t smallest = 0;
  uint32_t largest = 0;
  // The engine copies the file system (223 right after 74); a sector copy is possible (223 after
  // 82 with 0).
  bool copyable = true;
  bool sectorCopy = true;
};

struct Geometry {
  uint64_t lastSector = 0;
  intptr_t highestHead = 15;
  intptr_t sectorsPerTrack = 63;
};

class LayoutModel {
 public:
  void install(DaProcessor::testing::ScriptedEngine& engine);

  std::vector<Entry> entries;
  std::map<intptr_t, Geometry> disks;
  // The engine's verdict on a placed copy (after 76 and 93): 0 fits, else the error it reports.
  // Unset: error 5 when the copy runs past the target's last sector.
  std::function<intptr_t(uint32_t start, uint32_t size)> verdict;
  // The size the engine gives a placed copy, from the size it would choose; unset: that size.
  std::function<uint32_t(uint32_t chosen)> adjustSize;
  // The error of a refused copy without file-system handling.
  intptr_t refusedError = 9;
  // Copies begun, and the sizes each trial asked for, in order.
  int copiesBegun = 0;
  std::vector<uint32_t> requestedSizes;
  // The source partition of each copy begun.
  std::vector<intptr_t> copiedSources;

 private:
  const Entry* current() const;
  intptr_t pendingAnswer(int id) const;
  intptr_t entryAnswer(int id) const;
  bool placed() const;
  uint32_t chosenStart() const;
  uint32_t chosenSize() const;

  intptr_t selectedDisk = 0;
  int cursor = -1;
  bool pending = false;
  const Entry* pendingSource = nullptr;
  intptr_t pendingTarget = 0;
  intptr_t pendingFs = -1;
  uint32_t requestedStart = 0;
  uint32_t requestedSize = 0;
  bool sizeRequested = false;
  intptr_t lastError = 0;
};

class LayoutTest : public movertest::MoverTest {
 protected:
  void SetUp() override;
  FXVCloneLayout& layout();
  // The records' sizes, in order.
  std::vector<uint32_t> sizes();
  // The commands since the last take, only those of the given codes.
  std::vector<movertest::Sent> takeOf(std::initializer_list<int> codes);

  LayoutModel model;
  std::unique_ptr<FXVCloneLayout> made;
};

}  // namespace layouttest
