#pragma once
// The bar graph's tests: a graph over the views fixture's browser, and its lines and blocks as the
// tests read them, in the view's order.

#include <cstdint>
#include <vector>

#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"

namespace datest {

inline std::vector<FXVDaGraphViewLine*> graphLines(FXVDaGraphView& view) {
  std::vector<FXVDaGraphViewLine*> found;
  for (FXVTerminal* element : view.getRootContainer().getElements())
    found.push_back(static_cast<FXVDaGraphViewLine*>(element));
  return found;
}

inline std::vector<FXVDaGraphViewItem*> graphBlocks(const FXVDaGraphViewLine& line) {
  std::vector<FXVDaGraphViewItem*> found;
  for (FXVTerminal* element : line.getElements())
    found.push_back(static_cast<FXVDaGraphViewItem*>(element));
  return found;
}

inline std::vector<int32_t> graphWidths(const FXVDaGraphViewLine& line) {
  std::vector<int32_t> found;
  for (FXVDaGraphViewItem* block : graphBlocks(line)) found.push_back(block->getWidth());
  return found;
}

// A graph view in the views fixture's shell, deleted at the end with the process's widest disk
// block forgotten.
template <class Views>
class GraphTest : public Views {
 protected:
  void TearDown() override {
    delete view;
    view = nullptr;
    FXVDaGraphDiskItem::resetDiskBlockWidth();
    Views::TearDown();
  }

  // A graph over the model as it stands, in a shown shell of the size.
  FXVDaGraphView* showGraph(int32_t width = 600, int32_t height = 300, uint32_t options = 0) {
    view = new FXVDaGraphView(this->makeShell(width, height), &this->makeBrowser(), options);
    this->showView(view);
    return view;
  }

  FXVDaGraphView* view = nullptr;
};

}  // namespace datest
