#pragma once
// A small three-dimensional pie: a 121 x 53 ellipse seen from above with a 10-pixel rim on its
// front half, cut into coloured slices (sizes in 1/64 degree), under a shared shading picture.
// The picture is loaded with the first chart and freed with the last. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/draw/colour_value.h"
#include "toolkit/windows/window.h"

class FXComposite;
class FXImage;

class FXVPieChart : public FXWindow {
  FX_CLASS(FXVPieChart)

 public:
  struct Slice {
    int32_t size;
    uint32_t colour;
  };
  // The ellipse's box, the rim's depth, a full turn and the front half, in 1/64 degree.
  static constexpr int32_t EllipseX = 10;
  static constexpr int32_t EllipseWidth = 121;
  static constexpr int32_t EllipseHeight = 53;
  static constexpr int32_t FullCircle = 23040;
  static constexpr int32_t FrontHalf = 11520;

  FXVPieChart();
  FXVPieChart(FXComposite* parent, uint32_t options, int32_t x = 0, int32_t y = 0,
              int32_t width = 0, int32_t height = 0);
  ~FXVPieChart() override;

  void create() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // A size of 0 is ignored.
  void addSlice(int32_t size, uint32_t colour);
  void clearSlices();
  const std::vector<Slice>& getSlices() const { return slices; }
  // The colour a slice shows after a neighbour shown in `previous`: a slice of the same colour
  // takes the darker shade, so neighbours of one colour alternate.
  static uint32_t shownColour(uint32_t previous, uint32_t colour);

  // The colour of the part no slice covers; the owner sets it.
  FXColorValue freeColour;

 private:
  void loadShading();
  void paintRim(FXPaintDevice* device, int32_t from, int32_t to, uint32_t colour);

  std::vector<Slice> slices;
};
