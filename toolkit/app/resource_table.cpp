#include "toolkit/app/resource_table.h"

#include <algorithm>
#include <cstring>

FXResourceEntry* FXResourceTable::find(uint32_t kind, int32_t id) {
  const auto found = entries.find(fxresourcekey(kind, id));
  return found == entries.end() ? nullptr : &found->second;
}

const FXResourceEntry* FXResourceTable::find(uint32_t kind, int32_t id) const {
  const auto found = entries.find(fxresourcekey(kind, id));
  return found == entries.end() ? nullptr : &found->second;
}

int32_t FXResourceTable::registerName(uint32_t kind, int32_t id, const char* name) {
  const int32_t key = fxresourcekey(kind, id);
  FXResourceEntry& entry = entries[key];
  entry.kind = kind;
  entry.name = name != nullptr ? name : "";
  return key;
}

int32_t FXResourceTable::findByName(uint32_t kind, const char* name, bool registerName) {
  int32_t highest = 0;
  for (const auto& [key, entry] : entries) {
    if (std::strcmp(entry.name.c_str(), name) == 0) return key;
    if (entry.kind == kind) highest = std::max(highest, key & 0xFFFF);
  }
  if (!registerName) return -1;
  return this->registerName(kind, highest + 1, name);
}
