#pragma once
// The reference scene (160 x 120) that every surface draws and compares with its golden: patterned,
// transparent and inverted fills, lines, polygons, alpha blending with and without diffusion, and
// images converted from other formats, arcs, pies and text. Screen contexts draw the same scene.

#include <memory>
#include <string>

#include "files/posix_dir.h"
#include "graphics/context.h"
#include "graphics/font.h"

namespace grtest {

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 120;

// Without alpha, the blended images and the veil are left out.
void DrawGoldenScene(GrContext& context, GrFont* regular, GrFont* bold, bool withAlpha = true);

// The shipped font file's regular and bold fonts, read through a resource store that serves
// the build's font directory while the object lives.
class SceneFonts {
 public:
  SceneFonts();
  ~SceneFonts();
  SceneFonts(const SceneFonts&) = delete;
  SceneFonts& operator=(const SceneFonts&) = delete;

  GrFont* regular() const { return regular_.get(); }
  GrFont* bold() const { return bold_.get(); }

 private:
  std::unique_ptr<posix_dir> directory_;
  std::u16string program_;
  std::unique_ptr<GrFont> regular_;
  std::unique_ptr<GrFont> bold_;
};

}  // namespace grtest
