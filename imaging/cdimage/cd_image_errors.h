#pragma once
// How the builder's operations fail: inside, a file_error is thrown by value; each public
// operation catches it (and a shortage of memory, 6) into last_error.

#include <new>

#include "files/file_error.h"
#include "files/file_object.h"

namespace backupmedia {

// The code that body failed with, or 0.
template <class Body>
int32_t ResultOf(Body body) {
  try {
    body();
  } catch (file_error code) {
    return code;
  } catch (const std::bad_alloc&) {
    return fe_no_memory;
  }
  return fe_none;
}

template <class Body>
void ReportInto(file_object& target, Body body) {
  if (const int32_t code = ResultOf(body)) target.last_error = code;
}

}  // namespace backupmedia
