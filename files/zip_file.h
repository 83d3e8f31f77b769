#pragma once
// A read-only ZIP archive presented as a directory: its entries through zip_iterator, each
// member as a file_in_zip stream. Reads stored and deflated members and finds an archive that is
// appended to other data (a program with its resources behind it). Names are looked up without
// regard to ASCII case, with "\" equal to "/".
//
// The end record and the central directory are read once, when the object is built; one that
// fails keeps its error, has no directory, and every lookup then fails with 13. Iterators and
// members point into this object and read through its archive stream, so both must outlive
// them. No lock: one thread at a time.

#include <cstdint>
#include <memory>

#include "files/dir_object.h"

class zip_iterator;

class zip_file : public si_dir {
 public:
  // The stream of the whole archive file; not owned.
  explicit zip_file(ri_file& archive);
  ~zip_file() override;
  zip_file& operator=(const zip_file&) = delete;

  std::unique_ptr<si_file> open_file(const char16_t* name, bool share) override;
  std::unique_ptr<si_file> open_file_at(i_dir::iterator& at, bool share) override;
  std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) override;
  // Only "." opens: a copy of this directory over the same archive.
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(i_dir::iterator& at) override;
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) override;
  // A copy of this directory; the path is left whole, since entry names hold their own slashes.
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  std::unique_ptr<i_dir::iterator> iterate() override;
  std::unique_ptr<i_dir::iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<i_dir::iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<i_dir::iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;

  // Where the archive's first byte lies in its file: non-zero for an archive appended to
  // other data.
  virtual uint64_t archive_offset() { return base_offset_; }

  // For the members.
  ri_file& archive() { return archive_; }

 private:
  zip_file(const zip_file& other);
  int32_t ReadDirectory();
  int32_t FindEndRecord(uint64_t& position);
  bool EntriesFitDirectory() const;
  bool OwnsEntry(const uint8_t* entry) const;

  ri_file& archive_;
  uint64_t base_offset_ = 0;
  uint16_t entry_count_ = 0;
  uint32_t directory_size_ = 0;
  std::unique_ptr<uint8_t[]> directory_;
};

// Whether two zero-terminated names are equal when "a" to "z" count as "A" to "Z" and "\" as "/".
bool NamesEqual(const char16_t* a, const char16_t* b);

namespace zip_records {

// Reads up to length bytes at position, as many as the stream has. A stream error is taken
// from the stream (and cleared there, so the shared archive stays usable): false.
bool ReadAt(ri_file& stream, uint64_t position, void* buffer, uint32_t length, uint32_t& done);
// The same for exactly length bytes; a short read fails too.
bool ReadExactAt(ri_file& stream, uint64_t position, void* buffer, uint32_t length);

}  // namespace zip_records
