#pragma once
// The reference scene (160 x 120) that every surface draws and compares with its golden: patterned,
// transparent and inverted fills, lines, polygons, alpha blending with and without diffusion, and
// images converted from other formats. Screen contexts draw the same scene.

#include "graphics/context.h"

namespace grtest {

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 120;

void DrawGoldenScene(GrContext& context);

}  // namespace grtest
