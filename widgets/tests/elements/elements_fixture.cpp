#include "widgets/tests/elements/elements_fixture.h"

#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/dc.h"

namespace elemtest {

ColourLeaf::ColourLeaf(FXVContainer* container, uint32_t colour, const FXVRect& rect)
    : FXVTerminal(container), colour(colour) {
  x = rect.x;
  y = rect.y;
  width = rect.w;
  height = rect.h;
}

void ColourLeaf::paint(FXDC* dc, const FXVRect& rect, FXRegion&) {
  ++paints;
  dc->setForeColor(colour);
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
}

void ColourLeaf::layout() {
  ++layouts;
  markLaidOut();
}

void ColourLeaf::requestLayout() {
  ++layoutRequests;
  FXVTerminal::requestLayout();
}

ColourBox::ColourBox(FXVContainer* container, uint32_t colour, const FXVRect& rect)
    : FXVContainer(container), colour(colour) {
  position(rect.x, rect.y, rect.w, rect.h);
}

ColourBox::ColourBox(FXVContainerWindow* window, uint32_t colour, const FXVRect& rect)
    : FXVContainer(window), colour(colour) {
  position(rect.x, rect.y, rect.w, rect.h);
}

void ColourBox::paintBackground(FXDC* dc, const FXVRect& rect) {
  ++backgrounds;
  dc->setForeColor(colour);
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
}

void ColourBox::layout() { markLaidOut(); }

void ColourBox::requestLayout() {
  ++layoutRequests;
  FXVContainer::requestLayout();
}

void HostWindow::requestLayout() {
  ++layoutRequests;
  FXVContainerWindow::requestLayout();
}

void HostWindow::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  painted.push_back(rectangle);
  FXVContainerWindow::paint(device, rectangle);
}

void HostWindow::paintWindowBackground(FXDC* dc, const FXVRect& rect) {
  FXVPoint origin;
  dc->origin(origin.x, origin.y);
  backgrounds.push_back({rect, origin});
  FXVContainerWindow::paintWindowBackground(dc, rect);
}

void ElementTest::openWith(const grtest::HeadlessMode& mode) {
  open(mode);
  wintest::TestContainer* top = topLevel(0, 0, kHostWidth, kHostHeight);
  host = new HostWindow(top, 0);
  host->position(0, 0, kHostWidth, kHostHeight);
  host->setBackColor(FXColorValue(0xff808080));
  top->create();
  top->show();
  host->show();
  walk();
  settle();
}

void ElementTest::settle() {
  walk();
  host->painted.clear();
}

FXRectangle ElementTest::paintedBounds() const {
  FXRectangle bounds;
  for (const FXRectangle& rectangle : host->painted) bounds.unite(rectangle);
  return bounds;
}

}  // namespace elemtest
