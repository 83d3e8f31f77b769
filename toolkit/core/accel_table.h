#pragma once
// A window's table of key combinations: each maps to a target and the messages sent when the key
// goes down and when it comes up. Menu panes and top-level windows own one; targets are not owned
// and are never told when their entry goes. GUI thread only.

#include <cstdint>
#include <map>

#include "toolkit/core/object.h"

class FXAccelTable : public FXObject {
  FX_CLASS(FXAccelTable)

 public:
  struct Entry {
    FXObject* target = nullptr;
    // (message type << 16) | identifier; 0 for none.
    uint32_t press = 0;
    uint32_t release = 0;
  };

  FXAccelTable() = default;

  // Makes the key's entry or overwrites the one it has.
  void addAccel(uint32_t key, FXObject* target, uint32_t press, uint32_t release);
  // Key 0 and keys without an entry change nothing.
  void removeAccel(uint32_t key);
  bool hasKey(uint32_t key) const { return entries.count(key) != 0; }
  FXObject* targetForKey(uint32_t key) const;
  uint32_t getCount() const { return uint32_t(entries.size()); }

  // Send the entry's press or release message to its target, with the sender and event
  // received; 1 when an entry took the key, 0 when it goes on.
  int32_t onAccelPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onAccelRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  int32_t dispatchKey(FXObject* sender, void* data, uint32_t Entry::*message);

  // Ordered by the key combination as an unsigned number.
  std::map<uint32_t, Entry> entries;
};
