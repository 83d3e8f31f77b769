#include "files/dir_object.h"

#include <string>

std::unique_ptr<i_dir> i_dir::open_special(int32_t) {
  last_error = fe_not_supported;
  return nullptr;
}

void i_dir::get_space(uint64_t& total, uint64_t& free, uint64_t& available) {
  total = free = available = 0;
  last_error = fe_not_supported;
}

void i_dir::get_label(char16_t* buffer, uint32_t capacity) {
  if (capacity != 0) buffer[0] = 0;
  last_error = fe_not_supported;
}

void i_dir::control(control_request*) { last_error = fe_not_supported; }

void i_dir::watch(notification*) { last_error = fe_not_supported; }

void o_dir::set_attributes(const char16_t*, uint32_t) { last_error = fe_not_supported; }

void o_dir::control(control_request*) { last_error = fe_not_supported; }

std::unique_ptr<i_dir> rio_dir::open_self() { return open_dir(u"."); }

std::unique_ptr<i_dir> rio_dir::open_special(int32_t) {
  last_error = fe_not_supported;
  return nullptr;
}

void rio_dir::control(control_request*) { last_error = fe_not_supported; }

std::unique_ptr<o_dir> rio_dir::open_dir_writable(const char16_t* name) {
  return file_cast<o_dir>(open_dir(name));
}

std::unique_ptr<o_dir> rio_dir::open_path_writable(const char16_t** path) {
  return file_cast<o_dir>(open_path(path));
}

std::unique_ptr<i_dir> OpenPathUpToLastSeparator(i_dir& dir, const char16_t** path,
                                                 std::u16string_view separators) {
  std::u16string_view text(*path);
  size_t last = text.find_last_of(separators);
  if (last == std::u16string_view::npos) return dir.open_dir(u".");
  std::u16string directory(text.substr(0, last + 1));
  std::unique_ptr<i_dir> opened = dir.open_dir(directory.c_str());
  if (opened) *path += last + 1;
  return opened;
}
