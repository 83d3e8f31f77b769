#include "files/local_name.h"

#include <memory>

#include "files/name_converter.h"

bool LocalNameBytes(const char16_t* name, std::string& bytes) {
  std::unique_ptr<char[]> converted = FileNameToBytes(name);
  if (!converted) return false;
  bytes = converted.get();
  return true;
}

bool LocalNameText(const char* bytes, std::u16string& text) {
  return FileNameTextOfBytes(bytes, text);
}
