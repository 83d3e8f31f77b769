#pragma once
// Compares a drawn surface with a golden PNG of a folder of the source tree (graphics/tests/golden
// unless another is named, relative to VELMORA_SOURCE_DIR). The surface is turned into RGB
// through its colour policy's unpack (palette formats through their palette). A mismatch leaves
// "<name>.actual.png" and "<name>.diff.png" in the working directory (the build tree). With
// VELMORA_UPDATE_GOLDENS set the golden is written instead, to be looked at before commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/image.h"

namespace grtest {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
std::vector<uint8_t> SurfaceRgb(GrImage& image);
::testing::AssertionResult MatchesGolden(GrImage& image, const std::string& name,
                                         const std::string& goldenFolder = "graphics/tests/golden");

}  // namespace grtest
