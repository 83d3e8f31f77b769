#include "diskadmin/tests/screens/screens_report.h"

#include <cstdio>
#include <fstream>

#include "core/system_root.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "toolkit/windows/window.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

namespace screens {
namespace {

std::string numbers(std::initializer_list<int64_t> values) {
  std::string text;
  for (const int64_t value : values) text += " " + std::to_string(value);
  return text;
}

// The block's kind, file-system kind, start and size.
std::string describe(const FXVBrowserItem* item) {
  if (const auto* disk = daItemAs<FXVDaDisk>(item))
    return numbers({disk->getKind(), 0, 0, int64_t(disk->sectorCount)});
  if (const auto* shown = daItemAs<FXVDaHolder>(item)) {
    // The graph loads what it paints only; the file-system kind is read here.
    FXVDaHolder holder(*shown);
    holder.load();
    return numbers({holder.getKind(), holder.fsKind, int64_t(holder.startSector),
                    int64_t(holder.sizeSectors)});
  }
  return numbers({item != nullptr ? item->getKind() : 0, 0, 0, 0});
}

}  // namespace

void say(const std::string& line) {
  std::printf("@@ %s\n", line.c_str());
  std::fflush(stdout);
}

void sayBox(const char* what, const FXWindow& window) {
  int16_t x = 0;
  int16_t y = 0;
  window.translateToScreen(x, y);
  say(what + numbers({x, y, window.getWidth(), window.getHeight()}));
}

void sayPoint(const char* what, const FXWindow& window, int32_t x, int32_t y) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  window.translateToScreen(screenX, screenY);
  say(what + numbers({screenX, screenY}));
}

void sayBlocks(FXVDaGraphView& graph) {
  int32_t lineIndex = 0;
  for (FXVTerminal* line : graph.getRootContainer().getElements()) {
    for (FXVTerminal* element : static_cast<FXVDaGraphViewLine*>(line)->getElements()) {
      auto* block = static_cast<FXVDaGraphViewItem*>(element);
      FXVPoint centre{block->getWidth() / 2, block->getHeight() / 2};
      block->toWindow(centre);
      // Only a block the graph's own hit test finds there can be clicked there.
      if (graph.elementAt(centre.x, centre.y) != block) continue;
      int16_t x = int16_t(centre.x);
      int16_t y = int16_t(centre.y);
      graph.translateToScreen(x, y);
      say("block" + numbers({lineIndex}) + describe(block->getItem()) + numbers({x, y}));
    }
    ++lineIndex;
  }
}

void sayRows(FXVIconList& list) {
  for (FXVIconGroup* group : list.iconGroups()) {
    for (FXVTerminal* element : group->getElements()) {
      FXVIconItem* row = fxviconitemof(element);
      if (row == nullptr) continue;
      FXVPoint centre{row->getWidth() / 2, row->getHeight() / 2};
      row->toWindow(centre);
      if (centre.y <= 0 || centre.y >= list.getHeight() ||
          list.elementAt(centre.x, centre.y) != row)
        continue;
      int16_t x = int16_t(centre.x);
      int16_t y = int16_t(centre.y);
      list.translateToScreen(x, y);
      say("row" + describe(row->getItem()) + numbers({x, y}));
    }
  }
}

void sayKernelPartitions() {
  say("partitions");
  std::ifstream list(Processor::SystemPath("/proc/partitions"));
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) say("  " + line);
  say("partitions end");
}

}  // namespace screens
