#pragma once

#include <string>

#include "fsproc/generic/error.h"

namespace fsproc_test {

// The message of the resizer::Error that body throws, or null when it throws none.
template <class Body>
resizer::ErrorText ThrownMessage(Body&& body) {
  try {
    body();
  } catch (const resizer::Error& error) {
    return error.Message();
  }
  return nullptr;
}

// The same message as text, code byte first; "" when nothing was thrown.
template <class Body>
std::string ThrownMessageText(Body&& body) {
  resizer::ErrorText message = ThrownMessage(body);
  return message ? message : "";
}

}  // namespace fsproc_test
