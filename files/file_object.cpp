#include "files/file_object.h"

void file_object::control(control_request*) {
  if (last_error == fe_none) last_error = fe_not_supported;
}

uint64_t raccess_file::get_size() {
  uint64_t position = seek_relative(0);
  uint64_t size = seek_from_end(0);
  seek(position);
  return size;
}
