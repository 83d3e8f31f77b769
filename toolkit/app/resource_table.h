#pragma once
// The application's table of named fonts, colours and values, ordered by key = (kind << 16) | id.
// Each entry carries the settings key it is saved under and flags that say where its value came
// from. The table keeps the entries; the core owns and deletes the fonts they hold. GUI thread.

#include <cstdint>
#include <map>
#include <string>

class FXFont;

constexpr uint32_t FXResourceFont = 0;
constexpr uint32_t FXResourceColour = 1;
constexpr uint32_t FXResourceValue = 2;

// Entry flags.
// The value comes from the defaults, not from the settings or a setter.
constexpr uint32_t FXResourceDefault = 0x1;
// The font object belongs to the table.
constexpr uint32_t FXResourceOwnedFont = 0x10;
constexpr uint32_t FXResourceColourSet = 0x20;
// Set by "-fn": never saved.
constexpr uint32_t FXResourceCommandLine = 0x1000000;
// Changed since start by a setter or "-fn".
constexpr uint32_t FXResourceChanged = 0x2000000;

struct FXResourceEntry {
  // Kind 0 only.
  FXFont* font = nullptr;
  uint32_t flags = FXResourceDefault;
  uint32_t kind = FXResourceFont;
  // The settings key (8-bit text).
  std::string name;
  // The colour (kind 1) or the value (kind 2).
  uint32_t cell = 0;
};

constexpr int32_t fxresourcekey(uint32_t kind, int32_t id) {
  return int32_t((kind << 16) | (uint32_t(id) & 0xFFFF));
}

class FXResourceTable {
 public:
  using Entries = std::map<int32_t, FXResourceEntry>;

  // None when the table has no entry of the kind and id.
  FXResourceEntry* find(uint32_t kind, int32_t id);
  const FXResourceEntry* find(uint32_t kind, int32_t id) const;
  // Makes the entry (flags: default) or renames it; answers its key.
  int32_t registerName(uint32_t kind, int32_t id, const char* name);
  // The key of the first entry in key order whose name equals `name` (any kind, as the settings
  // keys are one namespace); -1 when none and not registering, else a new entry of the kind with
  // the next free id (1 for a kind without entries).
  int32_t findByName(uint32_t kind, const char* name, bool registerName);

  Entries::iterator begin() { return entries.begin(); }
  Entries::iterator end() { return entries.end(); }
  Entries::const_iterator begin() const { return entries.begin(); }
  Entries::const_iterator end() const { return entries.end(); }
  void clear() { entries.clear(); }

 private:
  Entries entries;
};
