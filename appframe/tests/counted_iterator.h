#pragma once
// A browser iterator over `count` children made by index, for test and benchmark browsers.

#include <cstdint>
#include <functional>
#include <utility>

#include "appframe/browser/browser.h"

namespace apptest {

class CountedIterator : public FXVBrowserIterator {
 public:
  using Maker = std::function<FXVBrowserItem*(int32_t index)>;
  CountedIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map, int32_t count,
                  Maker make)
      : FXVBrowserIterator(parent, map), count(count), make(std::move(make)) {}
  bool first() override {
    index = 0;
    return hasOwnChild();
  }
  bool hasOwnChild() const override { return index < count; }
  void next() override {
    if (hasOwnChild()) ++index;
    if (!hasOwnChild()) {
      FXVBrowserIterator::next();
    } else {
      delete currentItem;
      currentItem = nullptr;
    }
  }
  FXVBrowserItem* makeCurrent() override {
    return hasOwnChild() ? make(index) : FXVBrowserIterator::makeCurrent();
  }

 private:
  int32_t count;
  Maker make;
  int32_t index = 0;
};

}  // namespace apptest
