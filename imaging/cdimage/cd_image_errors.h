#pragma once
// How the builder's operations fail: inside, a file_error is thrown by value; each public
// operation catches it (and a shortage of memory, 6) into last_error.

#include <new>

#include "files/file_error.h"
#include "files/file_object.h"

namespace backupmedia {

template <class Body>
void ReportInto(file_object& target, Body body) {
  try {
    body();
  } catch (file_error code) {
    target.last_error = code;
  } catch (const std::bad_alloc&) {
    target.last_error = fe_no_memory;
  }
}

}  // namespace backupmedia
