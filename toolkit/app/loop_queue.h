#pragma once
// The records behind timers and chores: one pool whose records are recycled through a free list,
// and three lists over it (active, parked while the loop is suspended, free). A handle names a
// record and the generation it had when it was handed out, so a handle kept after its timer fired
// or was removed no longer matches a record that was reused since. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class FXObject;

struct FXLoopHandle {
  uint32_t slot = 0;
  // 0 for no handle.
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const FXLoopHandle&, const FXLoopHandle&) = default;
};

// The handles the loop gives out for its timers and chores.
struct FXTimer : FXLoopHandle {};
struct FXChore : FXLoopHandle {};

// What a taken record carried; the record stays out of every list until it is recycled.
struct FXLoopEntry {
  FXObject* target = nullptr;
  uint32_t identifier = 0;
  uint32_t slot = 0;
};

class FXLoopQueue {
 public:
  // Before the first record whose due time is not strictly earlier: among equal times the newest
  // comes first.
  FXLoopHandle insertByDueTime(uint64_t due, FXObject* target, uint32_t identifier);
  // At the end of the active list.
  FXLoopHandle append(FXObject* target, uint32_t identifier);
  // Unlinks the record from the active or parked list and recycles it; false when the handle
  // names no such record (fired, removed, or never handed out).
  bool remove(FXLoopHandle handle);
  bool empty() const { return active.head < 0; }
  // The first active record's due time; the list must not be empty.
  uint64_t firstDue() const { return records[uint32_t(active.head)].due; }
  // Unlinks the first active record; the caller recycles it once its message was handled.
  FXLoopEntry takeFirst();
  void recycle(uint32_t slot);
  // Every active and parked record that names the target is recycled.
  void removeTarget(const FXObject* target);

  // Suspension: the active records are parked (the active list becomes empty)...
  void park();
  // ...and come back merged by due time after the records added meanwhile.
  void unparkByDueTime();
  // ...or appended after them in their order (chores).
  void unparkAtEnd();
  std::size_t activeCount() const;

 private:
  static constexpr int32_t kNone = -1;
  enum class Where : uint8_t { Free, Active, Parked, Taken };
  struct Record {
    FXObject* target = nullptr;
    uint32_t identifier = 0;
    uint32_t generation = 0;
    uint64_t due = 0;
    int32_t previous = kNone;
    int32_t next = kNone;
    Where where = Where::Free;
  };
  struct List {
    int32_t head = kNone;
    int32_t tail = kNone;
  };

  uint32_t takeRecord(FXObject* target, uint32_t identifier, uint64_t due);
  FXLoopHandle handleOf(uint32_t slot) const { return {slot, records[slot].generation}; }
  List& listOf(Where where) { return where == Where::Active ? active : parked; }
  void linkBefore(List& list, int32_t before, uint32_t slot);
  void unlink(List& list, uint32_t slot);
  void recycleList(List& list, const FXObject* target);

  std::vector<Record> records;
  List active;
  List parked;
  int32_t freeHead = kNone;
  uint32_t nextGeneration = 0;
};
