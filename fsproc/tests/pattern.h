#pragma once
// Bytes that are neither zero nor repeating, the same for the same seed: file contents for the
// copy tests.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fsproc_test {

inline std::string Pattern(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 7;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 23);
  }
  return bytes;
}

}  // namespace fsproc_test
