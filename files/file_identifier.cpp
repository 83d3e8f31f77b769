#include "files/file_identifier.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/block_pool.h"

namespace {

// A listing makes one record per entry, on its worker, and they are dropped on any thread: one
// pool for all of them rather than the general heap.
constinit FXBlockPool recordPool{true};

size_t Length(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

the_identifier::record* the_identifier::SharedEmpty() {
  // Its count starts at 1 and no identifier owns that reference, so it is never freed.
  static const char16_t kEmptyName[1] = {0};
  static record empty{{1}, 0, nullptr, 0, kEmptyName};
  return &empty;
}

the_identifier::record* the_identifier::Allocate(const char16_t* name, size_t name_length,
                                                 const void* key, uint32_t key_length) {
  size_t name_bytes = (name_length + 1) * sizeof(char16_t);
  size_t bytes = sizeof(record) + name_bytes + key_length;
  if (bytes > UINT32_MAX) throw std::bad_alloc();
  void* memory = recordPool.take(bytes);
  auto* tail = static_cast<uint8_t*>(memory) + sizeof(record);
  std::memcpy(tail, name, name_bytes);
  const uint8_t* key_bytes = nullptr;
  if (key_length) {
    std::memcpy(tail + name_bytes, key, key_length);
    key_bytes = tail + name_bytes;
  }
  return new (memory) record{
      {1}, uint32_t(bytes), key_bytes, key_length, reinterpret_cast<const char16_t*>(tail)};
}

the_identifier::the_identifier(const char16_t* name, const void* key, uint32_t key_length) {
  static const char16_t kEmpty[1] = {0};
  if (!name) name = kEmpty;
  size_t name_length = Length(name);
  if (name_length == 0 && key_length == 0) {
    record_ = SharedEmpty();
    record_->count.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  record_ = Allocate(name, name_length, key, key_length);
}

the_identifier::the_identifier(const the_identifier& other)
    : file_identifier(), record_(other.record_) {
  record_->count.fetch_add(1, std::memory_order_relaxed);
}

the_identifier::~the_identifier() {
  if (record_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    const uint32_t bytes = record_->bytes;
    record_->~record();
    recordPool.give(record_, bytes);
  }
}

std::unique_ptr<file_identifier> the_identifier::clone() const {
  return std::make_unique<the_identifier>(*this);
}

bool the_identifier::is_shared_empty() const { return record_ == SharedEmpty(); }
