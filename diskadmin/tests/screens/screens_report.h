#pragma once
// What diskadmin_screens tells the harness on its standard output, the guest's serial line: "@@"
// lines, each flushed at once.

#include <cstdint>
#include <string>

class FXWindow;
class FXVDaGraphView;
class FXVIconList;

namespace screens {

void say(const std::string& line);
// "@@ <what> X Y W H": a window's place on the screen.
void sayBox(const char* what, const FXWindow& window);
// "@@ <what> X Y": a point of a window on the screen.
void sayPoint(const char* what, const FXWindow& window, int32_t x, int32_t y);
// "@@ block LINE KIND FSKIND START SIZE X Y" for each block of the graph (disk blocks give the
// disk's sector count as SIZE), centres on the screen.
void sayBlocks(FXVDaGraphView& graph);
// "@@ row KIND FSKIND START SIZE X Y" for each row of the list shown whole, centres on the
// screen.
void sayRows(FXVIconList& list);
// "@@ partitions", the kernel's partition list line by line, then "@@ partitions end".
void sayKernelPartitions();

}  // namespace screens
