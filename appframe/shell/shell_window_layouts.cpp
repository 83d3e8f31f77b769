#include "appframe/shell/shell_window.h"

#include <iterator>

// Layout modes: named factories, one of them current.

int32_t FXVShellWindow::addLayout(const std::string& name, FXVShellLayout* factory) {
  if (namedLayouts.empty()) {
    delete currentLayout;
    currentLayout = nullptr;
    namedLayouts[name].reset(factory);
    setLayout(name, factory);
  } else {
    namedLayouts[name].reset(factory);
  }
  return int32_t(namedLayouts.size()) - 1;
}

void FXVShellWindow::setLayout(const std::string& name, FXVShellLayout* factory) {
  if (factory == currentLayout) return;
  if (currentLayout != nullptr) currentLayout->deactivate();
  currentLayout = factory;
  currentLayoutName = name;
  factory->activate();
  rebuild();
}

void FXVShellWindow::selectLayoutByName(const std::string& name) {
  auto found = namedLayouts.find(name);
  if (found != namedLayouts.end()) setLayout(name, found->second.get());
}

void FXVShellWindow::selectLayoutByIndex(int32_t index) {
  if (index < 0 || index >= int32_t(namedLayouts.size())) return;
  auto found = namedLayouts.begin();
  std::advance(found, index);
  setLayout(found->first, found->second.get());
}

std::string FXVShellWindow::getLayoutName() const {
  for (const auto& [name, factory] : namedLayouts)
    if (factory.get() == currentLayout) return name;
  return std::string();
}

int32_t FXVShellWindow::getLayoutIndex() const {
  int32_t index = 0;
  for (const auto& [name, factory] : namedLayouts) {
    if (factory.get() == currentLayout) return index;
    ++index;
  }
  return 0;
}

void FXVShellWindow::clearLayouts() {
  bool currentIsNamed = false;
  for (const auto& [name, factory] : namedLayouts) currentIsNamed |= factory.get() == currentLayout;
  namedLayouts.clear();
  // The window always has a factory to ask: it goes back to the default one.
  if (currentIsNamed) {
    currentLayout = new FXVShellLayoutBase(this, 0xfe0000);
    currentLayoutName.clear();
    currentLayout->activate();
  }
}
