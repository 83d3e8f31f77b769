#pragma once
// The replayer's table of targets, generated from the files of targets/.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// The entry point of the target of that name; null when there is none.
Target FindTarget(std::string_view name);

}  // namespace fuzz
