#pragma once

#include <memory>

#include "files/dir_object.h"

namespace vtest {

// Answers every file, iterator and write operation of a random-access directory with "nothing"
// (null results, no effect), so a test directory only writes what it is about. Base is rio_dir or
// one of its partial implementations; open_dir, open_dir_by_id and open_path are left to the test.
template <class Base>
struct NullDir : Base {
  using iterator = i_dir::iterator;
  using creation = o_dir::creation;

  std::unique_ptr<si_file> open_file(const char16_t*, bool) override { return nullptr; }
  std::unique_ptr<si_file> open_file_at(iterator&, bool) override { return nullptr; }
  std::unique_ptr<si_file> open_file_by_id(const file_identifier&, bool) override {
    return nullptr;
  }
  std::unique_ptr<i_dir> open_dir_at(iterator&) override { return nullptr; }
  std::unique_ptr<iterator> iterate() override { return nullptr; }
  std::unique_ptr<iterator> iterate_at(const char16_t*) override { return nullptr; }
  std::unique_ptr<iterator> iterate_at_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<iterator> self_iterator() override { return nullptr; }
  int32_t compare_dir(i_dir&) override { return 2; }
  int32_t compare_ids(const file_identifier&, const file_identifier&) override { return 0; }
  std::unique_ptr<o_file> open_write(const char16_t*) override { return nullptr; }
  std::unique_ptr<o_file> create_file(const char16_t*, bool, const creation*) override {
    return nullptr;
  }
  void delete_file(const char16_t*) override {}
  void rename(const char16_t*, const char16_t*) override {}
  void make_dir(const char16_t*, const creation*) override {}
  void remove_dir(const char16_t*) override {}
  std::unique_ptr<ro_file> open_write_at(iterator&) override { return nullptr; }
  std::unique_ptr<ro_file> open_write_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<rio_file> open_read_write(const char16_t*) override { return nullptr; }
  std::unique_ptr<rio_file> open_read_write_at(iterator&) override { return nullptr; }
  std::unique_ptr<rio_file> open_read_write_by_id(const file_identifier&) override {
    return nullptr;
  }
};

}  // namespace vtest
