#include "widgets/controls/pie_chart.h"

#include <algorithm>

#include "graphics/arc_rows.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/composite.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/controls/value_art.h"

namespace {

constexpr uint32_t kPieBackColour = 0xffffffff;
constexpr uint32_t kPieFreeColour = 0xffff00ff;
constexpr uint32_t kPieFirstPrevious = 0xff000000;
constexpr uint32_t kPieLoadOptions = 8;
// The rim is the ellipse's outline drawn at these box tops, one row each.
constexpr int32_t kPieRimTop = -1;
constexpr int32_t kPieRimBottom = 9;
// Over the slices, by the picture's own alpha plane (a uniform alpha would either hide the
// picture or drop its transparency).
constexpr uint8_t kShadingBlend[4] = {1, 0, 0, 255};

// Shared by every chart: loaded by the first, freed with the last.
FXImage* pieShading = nullptr;
int32_t pieChartCount = 0;

}  // namespace

FX_REGISTER_CLASS(FXVPieChart, FXWindow, nullptr);

FXVPieChart::FXVPieChart() : freeColour(kPieFreeColour) { loadShading(); }

FXVPieChart::FXVPieChart(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                         int32_t width, int32_t height)
    : FXWindow(parent, options, x, y, width, height), freeColour(kPieFreeColour) {
  backColor = FXColorValue(kPieBackColour);
  flags |= FlagShown;
  loadShading();
}

FXVPieChart::~FXVPieChart() {
  if (--pieChartCount == 0) {
    // The application may keep the picture in its cache of pictures by data: it frees it then.
    if (pieShading != nullptr) application->releaseObject(pieShading);
    pieShading = nullptr;
  }
}

void FXVPieChart::loadShading() {
  ++pieChartCount;
  if (pieShading != nullptr || application == nullptr) return;
  pieShading = application->loadImage(fxart_pie_shading.bytes, fxart_pie_shading.size, kPieLoadOptions,
                                   0);
}

void FXVPieChart::create() {
  if (pieShading != nullptr) pieShading->create();
  FXWindow::create();
}

int32_t FXVPieChart::getDefaultWidth() { return pieShading != nullptr ? pieShading->getWidth() : 0; }

int32_t FXVPieChart::getDefaultHeight(int32_t) {
  return pieShading != nullptr ? pieShading->getHeight() : 0;
}

void FXVPieChart::addSlice(int32_t size, uint32_t colour) {
  if (size == 0) return;
  slices.push_back({size, colour});
  update();
}

void FXVPieChart::clearSlices() {
  slices.clear();
  update();
}

uint32_t FXVPieChart::shownColour(uint32_t previous, uint32_t colour) {
  if (previous == 0 || previous != colour) return colour;
  uint32_t darker = 0xff000000;
  for (int shift = 0; shift < 24; shift += 8)
    darker |= uint32_t(double((previous >> shift) & 0xff) * 0.9) << shift;
  return darker;
}

void FXVPieChart::paintRim(FXPaintDevice* device, int32_t from, int32_t to, uint32_t colour) {
  device->setForeColor(colour);
  GrDrawArcRows(*device->getContext(), EllipseX, kPieRimTop, EllipseWidth, EllipseHeight, -from,
                from - to, kPieRimBottom - kPieRimTop + 1);
}

void FXVPieChart::paint(FXPaintDevice* device, const FXRectangle&) {
  if ((flags & FlagWindowless) == 0) {
    device->setForeColor(backColor.getColor());
    device->paintRect(0, 0, width, height);
  }
  device->setForeColor(freeColour.getColor());
  device->paintArc(EllipseX, 0, EllipseWidth, EllipseHeight, 0, FullCircle);
  int64_t acc = 0;
  uint32_t previous = kPieFirstPrevious;
  for (const Slice& slice : slices) {
    previous = shownColour(previous, slice.colour);
    device->setForeColor(previous);
    device->paintArc(EllipseX, 0, EllipseWidth, EllipseHeight, int32_t(-acc), -slice.size);
    const int64_t from = std::max<int64_t>(acc, 0);
    const int64_t to = std::min<int64_t>(acc + slice.size, FrontHalf);
    if (from < to) paintRim(device, int32_t(from), int32_t(to), slice.colour);
    acc += slice.size;
  }
  if (acc < FrontHalf) paintRim(device, int32_t(acc), FrontHalf, freeColour.getColor());
  device->setForeColor(backColor.getColor());
  if (pieShading != nullptr) device->drawImageBlended(pieShading, 0, 0, kShadingBlend);
}
