#pragma once
// The iterators of the LAN browser's directories. Each holds a reference to the record it stands
// on; ComputerIterator also holds the state whose set it walks.

#include <memory>
#include <string>

#include "files/browser/computer_record.h"
#include "files/dir_object.h"

// Stands on one computer (or on none).
class ComputerSelfIterator : public i_dir::iterator {
 public:
  explicit ComputerSelfIterator(ComputerRecord* computer);  // takes a reference; null allowed
  ~ComputerSelfIterator() override;
  ComputerSelfIterator(const ComputerSelfIterator&) = delete;
  ComputerSelfIterator& operator=(const ComputerSelfIterator&) = delete;

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  // The address as numeric text.
  const char16_t* get_name() override;
  // The computer's own name from its answer.
  const char16_t* get_display_name() override;
  uint64_t get_size() override { return 0; }
  int32_t get_type() override;

  ComputerRecord* computer() const { return computer_; }

 protected:
  void StandOn(ComputerRecord* computer);

 private:
  ComputerRecord* computer_ = nullptr;
  std::u16string text_;
  std::u16string display_;
};

// Walks the state's set in address order.
class ComputerIterator : public ComputerSelfIterator {
 public:
  explicit ComputerIterator(BrowserState* state);  // takes a reference
  ~ComputerIterator() override;

  void next() override;

 private:
  BrowserState* state_;
  std::set<ComputerRecord*, ComputerAddressLess>::iterator position_;
  std::set<ComputerRecord*, ComputerAddressLess>::iterator end_;
};

// The browser itself as an entry: the network.
class RootSelfIterator : public i_dir::iterator {
 public:
  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override { return nullptr; }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override;
};

// The empty listing of a computer's directory.
class NullIterator : public i_dir::iterator {
 public:
  NullIterator();
  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override { return nullptr; }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return 0; }
};
