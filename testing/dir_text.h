#pragma once
// Whole small files written and read through any directory, for tests of directory objects.

#include <gtest/gtest.h>

#include <string>

#include "files/dir_object.h"

namespace vtest {

// Creates (or empties) the file and writes the text; fails the test when that does not work.
inline void WriteText(i_dir& directory, const char16_t* name, const std::string& text) {
  auto file = dynamic_cast<rio_dir&>(directory).create_file(name, false, nullptr);
  ASSERT_TRUE(file) << directory.last_error;
  uint32_t done = 0;
  file->write(text.data(), uint32_t(text.size()), done);
  ASSERT_EQ(done, text.size());
}

// The file's text (at most 64 KiB), or "<code>" of the error that stopped the open or the read.
inline std::string ReadText(i_dir& directory, const char16_t* name) {
  auto file = directory.open_file(name, true);
  if (!file) return "<" + std::to_string(directory.last_error) + ">";
  std::string text(1 << 16, '\0');
  uint32_t done = 0;
  file->read(text.data(), uint32_t(text.size()), done);
  if (file->last_error) return "<" + std::to_string(file->last_error) + ">";
  text.resize(done);
  return text;
}

}  // namespace vtest
