#include "graphics/tests/golden_scene.h"

#include <gtest/gtest.h>

#include "graphics/image_context.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

class GoldenScene : public ::testing::TestWithParam<grtest::Format> {};

TEST_P(GoldenScene, MatchesTheGolden) {
  grtest::OwnedImage surface(GetParam(), grtest::kSceneWidth, grtest::kSceneHeight);
  std::unique_ptr<GrContextI> context = GrNewImageContext(surface.image);
  ASSERT_NE(context, nullptr);
  const grtest::SceneFonts fonts;
  ASSERT_TRUE(fonts.regular()->isLoaded());
  grtest::DrawGoldenScene(*context, fonts.regular(), fonts.bold());
  context.reset();
  EXPECT_TRUE(grtest::MatchesGolden(surface.image, std::string("scene_") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, GoldenScene, ::testing::ValuesIn(grtest::kFormats),
                         grtest::FormatName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
