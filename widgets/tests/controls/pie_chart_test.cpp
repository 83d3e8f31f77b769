// The pie chart: the shared shading picture's size, the darker shade of neighbours of one
// colour, a size-0 slice that changes nothing, and pictures at 32 and 16 bits per pixel.

#include "widgets/controls/pie_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

constexpr grtest::HeadlessMode kScreen640x16{"640x480x16", 640, 480, 16};
constexpr uint32_t kBlue = 0xffc04000;
constexpr uint32_t kGreen = 0xff00a000;

// A chart that counts its paints.
class CountingPie : public FXVPieChart {
 public:
  using FXVPieChart::FXVPieChart;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    ++paints;
    FXVPieChart::paint(device, rectangle);
  }
  int paints = 0;
};

class PieChartTest : public viewtest::ViewTest {
 protected:
  CountingPie* make() {
    makeTop(200, 120);
    pie = new CountingPie(top, 0, 10, 10, 141, 78);
    showTop();
    return pie;
  }
  // The chart's pixels in the screen's own format, against widgets/tests/golden/<name>.png.
  ::testing::AssertionResult matches(const grtest::HeadlessMode& mode, const std::string& name) {
    int16_t x = 0;
    int16_t y = 0;
    pie->translateToScreen(x, y);
    const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
    grtest::OwnedImage crop(grtest::HeadlessFormat(mode), 141, 78);
    const size_t pixel = crop.image.bytesPerPixel;
    for (int32_t row = 0; row < 78; ++row)
      std::copy_n(shown->image.pixels + (size_t(y + row) * shown->image.width + size_t(x)) * pixel,
                  size_t(141) * pixel, crop.image.pixels + size_t(row) * 141 * pixel);
    return grtest::MatchesGolden(crop.image, name, "widgets/tests/golden");
  }

  CountingPie* pie = nullptr;
};

TEST_F(PieChartTest, TakesTheShadingPicturesSize) {
  make();
  EXPECT_EQ(pie->getDefaultWidth(), 141);
  EXPECT_EQ(pie->getDefaultHeight(-1), 78);
}

TEST_F(PieChartTest, NeighboursOfOneColourAlternateWithADarkerShade) {
  const uint32_t darker = FXVPieChart::shownColour(0xff6496c8, 0xff6496c8);
  EXPECT_EQ(darker, 0xff5a87b4u);
  uint32_t previous = 0xff000000;
  std::vector<uint32_t> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(previous = FXVPieChart::shownColour(previous, kBlue));
  EXPECT_EQ(shown, (std::vector<uint32_t>{kBlue, FXVPieChart::shownColour(kBlue, kBlue), kBlue}));
  EXPECT_NE(shown[1], kBlue);
}

TEST_F(PieChartTest, ASizeZeroSliceChangesNothing) {
  make();
  const int before = pie->paints;
  pie->addSlice(0, kBlue);
  walk();
  EXPECT_TRUE(pie->getSlices().empty());
  EXPECT_EQ(pie->paints, before);
  pie->addSlice(4000, kBlue);
  walk();
  EXPECT_GT(pie->paints, before);
}

TEST_F(PieChartTest, Pictures) {
  struct Case {
    const grtest::HeadlessMode* mode;
    const char* suffix;
  };
  for (const Case& c : {Case{&wintest::kScreen640x32, "32"}, Case{&kScreen640x16, "16"}}) {
    SCOPED_TRACE(c.suffix);
    open(*c.mode);
    make();
    walk();
    EXPECT_TRUE(matches(*c.mode, std::string("pie_free_") + c.suffix));
    // Three slices of one colour: colour, darker, colour.
    pie->addSlice(3000, kBlue);
    pie->addSlice(4000, kBlue);
    pie->addSlice(5000, kBlue);
    walk();
    EXPECT_TRUE(matches(*c.mode, std::string("pie_three_") + c.suffix));
    // Past a full turn the fills overpaint the first slices; the rim stops at the front half.
    pie->clearSlices();
    pie->addSlice(15000, kBlue);
    pie->addSlice(12000, kGreen);
    walk();
    EXPECT_TRUE(matches(*c.mode, std::string("pie_overfull_") + c.suffix));
    delete top;
    top = nullptr;
  }
}

}  // namespace VELMORA_TEST_FILE
