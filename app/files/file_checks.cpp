#include "app/files/file_checks.h"

#include <cstdio>

#include "core/random_bytes.h"
#include "files/dir_object.h"

namespace {

// Short names that FAT takes without long-name entries: "~VLM" + 4 hex digits + ".TMP".
constexpr int32_t kNameTries = 8;

void makeProbeName(char16_t (&name)[13], int32_t attempt) {
  uint16_t salt = static_cast<uint16_t>(attempt * 0x9e37u);
  uint16_t random = 0;
  if (Processor::ReadRandomBytes(&random, sizeof random)) salt ^= random;
  char text[13];
  std::snprintf(text, sizeof text, "~VLM%04X.TMP", salt);
  for (int32_t i = 0; i < 13; ++i) name[i] = static_cast<char16_t>(text[i]);
}

// Creating a name that exists would truncate it, so a name is used only when no entry has it.
bool nameIsFree(i_dir& directory, const char16_t* name) {
  bool free = directory.iterate_at(name) == nullptr;
  directory.last_error = 0;
  return free;
}

}  // namespace

int32_t probeDirectoryWritable(i_dir& directory) {
  auto* writable = dynamic_cast<o_dir*>(&directory);
  if (writable == nullptr) return 14;
  for (int32_t attempt = 0; attempt < kNameTries; ++attempt) {
    char16_t name[13];
    makeProbeName(name, attempt);
    if (!nameIsFree(directory, name)) continue;
    auto file = writable->create_file(name, false, nullptr);
    int32_t error = writable->last_error;
    writable->last_error = 0;
    if (file == nullptr) return error != 0 ? error : 10;
    file.reset();
    writable->delete_file(name);
    writable->last_error = 0;
    return 0;
  }
  return 19;
}
