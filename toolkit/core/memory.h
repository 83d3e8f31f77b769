#pragma once
// Block memory of the toolkit: C allocator blocks handed out through an out pointer, with 1 for
// success and 0 for failure. Every block is given back with fxfree.

#include <cstddef>
#include <cstdint>

int32_t fxmalloc(void** pointer, size_t size);
// One zero-filled element of `size` bytes.
int32_t fxcalloc(void** pointer, size_t size);
// A failure with a non-zero size keeps the old block; size 0 frees it and stores none.
int32_t fxresize(void** pointer, size_t size);
// None and 0 when there is no source or no memory.
int32_t fxmemdup(void** pointer, size_t size, const void* source);
// Frees the block, if any, and clears the pointer.
void fxfree(void** pointer);
// A copy of a NUL-terminated UTF-16 text with its terminator; none when memory runs out.
char16_t* fxstrdup16(const char16_t* text);

// Typed forms for the callers' own pointer types.
template <typename T>
int32_t fxmalloc(T** pointer, size_t size) {
  return fxmalloc(reinterpret_cast<void**>(pointer), size);
}
template <typename T>
int32_t fxcalloc(T** pointer, size_t size) {
  return fxcalloc(reinterpret_cast<void**>(pointer), size);
}
template <typename T>
int32_t fxresize(T** pointer, size_t size) {
  return fxresize(reinterpret_cast<void**>(pointer), size);
}
template <typename T>
int32_t fxmemdup(T** pointer, size_t size, const void* source) {
  return fxmemdup(reinterpret_cast<void**>(pointer), size, source);
}
template <typename T>
void fxfree(T** pointer) {
  fxfree(reinterpret_cast<void**>(pointer));
}
