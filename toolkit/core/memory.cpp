#include "toolkit/core/memory.h"

#include <cstdlib>
#include <cstring>

int32_t fxmalloc(void** pointer, size_t size) {
  *pointer = std::malloc(size);
  return *pointer != nullptr;
}

int32_t fxcalloc(void** pointer, size_t size) {
  *pointer = std::calloc(1, size);
  return *pointer != nullptr;
}

int32_t fxresize(void** pointer, size_t size) {
  if (size == 0) {
    std::free(*pointer);
    *pointer = nullptr;
    return 1;
  }
  void* block = std::realloc(*pointer, size);
  if (block == nullptr) return 0;
  *pointer = block;
  return 1;
}

int32_t fxmemdup(void** pointer, size_t size, const void* source) {
  *pointer = nullptr;
  if (source == nullptr) return 0;
  if (fxmalloc(pointer, size) == 0) return 0;
  std::memcpy(*pointer, source, size);
  return 1;
}

void fxfree(void** pointer) {
  std::free(*pointer);
  *pointer = nullptr;
}

char16_t* fxstrdup16(const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  char16_t* copy = nullptr;
  if (fxmemdup(&copy, (length + 1) * sizeof(char16_t), text) == 0) return nullptr;
  return copy;
}
