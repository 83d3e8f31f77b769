#include "appframe/tests/shell/toolbar_fixture.h"

#include <algorithm>

#include "graphics/input_event.h"
#include "toolkit/draw/icon.h"
#include "toolkit/tests/layout/pointer_input.h"

namespace toolbartest {

int32_t Hands::count(uint32_t type, uint32_t id) const {
  return int32_t(std::count(received.begin(), received.end(), Message{type, id}));
}

void ToolbarTest::SetUp() {
  AppTest::SetUp();
  createApplication();
  top = new FXComposite(app.operator->(), nullptr, 0, 0, 0, 600, 200);
  browser = new browsertest::TreeBrowser(&application(), tree);
}

void ToolbarTest::TearDown() {
  delete top;
  delete browser;
  icons.clear();
  AppTest::TearDown();
}

FXVExplorerToolbarPanel* ToolbarTest::makePanel(int32_t width, uint32_t options) {
  panel = new FXVExplorerToolbarPanel(top, options);
  panel->position(0, 0, width, 40);
  return panel;
}

FXVExplorerToolbar* ToolbarTest::addBar(int32_t width, uint32_t options) {
  auto* bar = new FXVExplorerToolbar(panel, browser, options);
  new Block(bar, width, 30);
  bar->show();
  bars.push_back(bar);
  return bar;
}

namespace {

std::unique_ptr<IconSet> makeIconSet(FXApp* application) {
  auto set = std::make_unique<IconSet>();
  set->small = std::make_unique<FXIcon>(application, nullptr, 0, 0, 8, 8);
  set->medium = std::make_unique<FXIcon>(application, nullptr, 0, 0, 16, 16);
  set->large = std::make_unique<FXIcon>(application, nullptr, 0, 0, 24, 24);
  return set;
}

}  // namespace

FXVExplorerButton* ToolbarTest::addButton(FXComposite* bar, const char16_t* caption,
                                          uint32_t selector, uint32_t style) {
  std::unique_ptr<IconSet> set = makeIconSet(&application());
  auto* button = new FXVExplorerButton(bar, U(caption), set->small.get(), set->medium.get(),
                                       set->large.get(), &target, selector, 0);
  if (style != 0) button->setLabelStyle(button->getLabelStyle() | style);
  button->show();
  icons.push_back(std::move(set));
  return button;
}

FXVExplorerComboButton* ToolbarTest::addComboButton(FXComposite* bar, const char16_t* caption,
                                                    uint32_t selector) {
  std::unique_ptr<IconSet> set = makeIconSet(&application());
  auto* button = new FXVExplorerComboButton(bar, U(caption), set->small.get(), set->medium.get(),
                                            set->large.get(), &target, selector, 0);
  button->show();
  icons.push_back(std::move(set));
  return button;
}

void ToolbarTest::showAll() {
  top->create();
  top->show();
  // A panel made after the top window was created.
  panel->create();
  panel->show();
  panel->layout();
  turn();
}

void ToolbarTest::turn() { app->runWhileEvents(nullptr); }

void ToolbarTest::clickAt(FXWindow* window, int32_t press, int32_t x, int32_t y) {
  int16_t screenX = int16_t(x), screenY = int16_t(y);
  window->translateToScreen(screenX, screenY);
  layouttest::postPointer(application(), press, screenX, screenY);
  layouttest::postPointer(application(), press << 1, screenX, screenY);
}

std::vector<int32_t> ToolbarTest::barXs() const {
  std::vector<int32_t> xs;
  for (const FXVExplorerToolbar* bar : bars) xs.push_back(bar->getX());
  return xs;
}

std::vector<int32_t> ToolbarTest::barWidths() const {
  std::vector<int32_t> widths;
  for (const FXVExplorerToolbar* bar : bars) widths.push_back(bar->getWidth());
  return widths;
}

}  // namespace toolbartest
