#include "toolkit/app/loop_queue.h"

uint32_t FXLoopQueue::takeRecord(FXObject* target, uint32_t identifier, uint64_t due) {
  uint32_t slot;
  if (freeHead != kNone) {
    slot = uint32_t(freeHead);
    freeHead = records[slot].next;
  } else {
    slot = uint32_t(records.size());
    records.emplace_back();
  }
  Record& record = records[slot];
  // Generation 0 stays "no handle" when the counter wraps.
  if (++nextGeneration == 0) ++nextGeneration;
  record = Record{target, identifier, nextGeneration, due, kNone, kNone, Where::Free};
  return slot;
}

void FXLoopQueue::linkBefore(List& list, int32_t before, uint32_t slot) {
  Record& record = records[slot];
  record.next = before;
  record.previous = before == kNone ? list.tail : records[uint32_t(before)].previous;
  if (record.previous == kNone)
    list.head = int32_t(slot);
  else
    records[uint32_t(record.previous)].next = int32_t(slot);
  if (before == kNone)
    list.tail = int32_t(slot);
  else
    records[uint32_t(before)].previous = int32_t(slot);
}

void FXLoopQueue::unlink(List& list, uint32_t slot) {
  Record& record = records[slot];
  if (record.previous == kNone)
    list.head = record.next;
  else
    records[uint32_t(record.previous)].next = record.next;
  if (record.next == kNone)
    list.tail = record.previous;
  else
    records[uint32_t(record.next)].previous = record.previous;
  record.previous = record.next = kNone;
}

FXLoopHandle FXLoopQueue::insertByDueTime(uint64_t due, FXObject* target, uint32_t identifier) {
  const uint32_t slot = takeRecord(target, identifier, due);
  int32_t before = active.head;
  while (before != kNone && records[uint32_t(before)].due < due) before = records[uint32_t(before)].next;
  linkBefore(active, before, slot);
  records[slot].where = Where::Active;
  return handleOf(slot);
}

FXLoopHandle FXLoopQueue::append(FXObject* target, uint32_t identifier) {
  const uint32_t slot = takeRecord(target, identifier, 0);
  linkBefore(active, kNone, slot);
  records[slot].where = Where::Active;
  return handleOf(slot);
}

bool FXLoopQueue::remove(FXLoopHandle handle) {
  if (!handle || handle.slot >= records.size()) return false;
  Record& record = records[handle.slot];
  if (record.generation != handle.generation) return false;
  if (record.where != Where::Active && record.where != Where::Parked) return false;
  unlink(listOf(record.where), handle.slot);
  recycle(handle.slot);
  return true;
}

FXLoopEntry FXLoopQueue::takeFirst() {
  const uint32_t slot = uint32_t(active.head);
  unlink(active, slot);
  Record& record = records[slot];
  record.where = Where::Taken;
  return {record.target, record.identifier, slot};
}

void FXLoopQueue::recycle(uint32_t slot) {
  Record& record = records[slot];
  record.where = Where::Free;
  record.target = nullptr;
  record.previous = kNone;
  record.next = freeHead;
  freeHead = int32_t(slot);
}

void FXLoopQueue::recycleList(List& list, const FXObject* target) {
  for (int32_t at = list.head; at != kNone;) {
    const uint32_t slot = uint32_t(at);
    at = records[slot].next;
    if (records[slot].target != target) continue;
    unlink(list, slot);
    recycle(slot);
  }
}

void FXLoopQueue::removeTarget(const FXObject* target) {
  recycleList(active, target);
  recycleList(parked, target);
}

void FXLoopQueue::park() {
  for (int32_t at = active.head; at != kNone; at = records[uint32_t(at)].next)
    records[uint32_t(at)].where = Where::Parked;
  // Records parked by an earlier suspension that was never resumed stay ahead.
  if (parked.head == kNone) {
    parked = active;
  } else if (active.head != kNone) {
    records[uint32_t(parked.tail)].next = active.head;
    records[uint32_t(active.head)].previous = parked.tail;
    parked.tail = active.tail;
  }
  active = List{};
}

void FXLoopQueue::unparkByDueTime() {
  int32_t before = active.head;
  while (parked.head != kNone) {
    const uint32_t slot = uint32_t(parked.head);
    unlink(parked, slot);
    const uint64_t due = records[slot].due;
    // Equal times: the parked record goes after those added meanwhile.
    while (before != kNone && records[uint32_t(before)].due <= due) before = records[uint32_t(before)].next;
    linkBefore(active, before, slot);
    records[slot].where = Where::Active;
  }
}

void FXLoopQueue::unparkAtEnd() {
  while (parked.head != kNone) {
    const uint32_t slot = uint32_t(parked.head);
    unlink(parked, slot);
    linkBefore(active, kNone, slot);
    records[slot].where = Where::Active;
  }
}

std::size_t FXLoopQueue::activeCount() const {
  std::size_t count = 0;
  for (int32_t at = active.head; at != kNone; at = records[uint32_t(at)].next) ++count;
  return count;
}
