#pragma once
// Durable names of directory entries. the_identifier shares one immutable record between its
// clones, counted atomically, so identifiers may be cloned and dropped on any thread.

#include <atomic>
#include <cstdint>
#include <memory>

class file_identifier {
 public:
  virtual ~file_identifier() = default;
  virtual std::unique_ptr<file_identifier> clone() const = 0;
};

class the_identifier : public file_identifier {
 public:
  // A null name counts as empty. The key bytes are what the directory needs to find the entry
  // again; directories compare identifiers by key.
  the_identifier(const char16_t* name, const void* key, uint32_t key_length);
  ~the_identifier() override;
  the_identifier(const the_identifier& other);
  the_identifier& operator=(const the_identifier&) = delete;

  std::unique_ptr<file_identifier> clone() const override;

  const char16_t* name() const { return record_->name; }
  // Null when the identifier has no key.
  const uint8_t* key() const { return record_->key; }
  uint32_t key_length() const { return record_->key_length; }
  // Whether this identifier shares the one static record of empty identifiers.
  bool is_shared_empty() const;

 private:
  struct record {
    std::atomic<uint32_t> count;
    uint32_t bytes;  // the block's size, for the pool it goes back to
    const uint8_t* key;
    uint32_t key_length;
    const char16_t* name;  // points behind the record: the name, its terminator, then the key
  };
  static record* SharedEmpty();
  static record* Allocate(const char16_t* name, size_t name_length, const void* key,
                          uint32_t key_length);

  record* record_;
};
