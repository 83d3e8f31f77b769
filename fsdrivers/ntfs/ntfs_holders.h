#pragma once
// Scope holders of the NTFS code: an open file record handed back to the file record table, and
// an open attribute closed through its file, when the holder is reset or leaves its scope.

#include <cstdint>

namespace ntfs {

class NTFSDriver;
class BaseFileRecord;
class Attribute;

class RecordHolder {
 public:
  explicit RecordHolder(NTFSDriver& volume, BaseFileRecord* record = nullptr, bool owned = true)
      : record_(record), owned_(owned), volume_(volume) {}
  ~RecordHolder() { Reset(); }
  RecordHolder(const RecordHolder&) = delete;
  RecordHolder& operator=(const RecordHolder&) = delete;

  // Releases the held record first.
  void Assign(BaseFileRecord* record, bool owned = true);
  void Reset() { Assign(nullptr, false); }
  BaseFileRecord* get() const { return record_; }
  BaseFileRecord* operator->() const { return record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  BaseFileRecord* record_;
  bool owned_;
  NTFSDriver& volume_;
};

class AttributeHolder {
 public:
  AttributeHolder() = default;
  AttributeHolder(Attribute* attribute, BaseFileRecord* file, bool owned = true)
      : attribute_(attribute), owned_(owned), file_(file) {}
  ~AttributeHolder() { Reset(); }
  AttributeHolder(const AttributeHolder&) = delete;
  AttributeHolder& operator=(const AttributeHolder&) = delete;

  // Closes the held attribute first.
  void Assign(Attribute* attribute, BaseFileRecord* file, bool owned = true);
  void Reset() { Assign(nullptr, nullptr, false); }
  // Gives the attribute up without closing it.
  Attribute* Release();
  Attribute* get() const { return attribute_; }
  Attribute* operator->() const { return attribute_; }
  explicit operator bool() const { return attribute_ != nullptr; }

 private:
  Attribute* attribute_ = nullptr;
  bool owned_ = false;
  BaseFileRecord* file_ = nullptr;
};

}  // namespace ntfs
