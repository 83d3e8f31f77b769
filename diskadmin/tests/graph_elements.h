#pragma once
// The bar graph's lines and blocks as the tests read them, in the view's order.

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

}  // namespace datest
