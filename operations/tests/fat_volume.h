#pragma once
// FAT volumes made by mkfs.fat inside the partitions of the disk-image tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/checker.h"

namespace DaProcessor::testing {

// A FAT12/16/32 volume (bits) with one sector per cluster over the partition's sectors.
inline void FormatFatVolume(const std::string& image, uint32_t start, uint32_t sectors, int bits,
                            const char* label) {
  vtest::CheckerResult made =
      vtest::RunChecker({"mkfs.fat", "-F", std::to_string(bits), "-s", "1", "-n", label, "--offset",
                         std::to_string(start), image, std::to_string(sectors / 2)});
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

}  // namespace DaProcessor::testing
