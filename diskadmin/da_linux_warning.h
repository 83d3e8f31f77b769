#pragma once
// The warning shown before an operation changes a partition that holds a Linux file system:
// Linux may name the partition by its place in its mount table or boot loader. GUI thread.

class FXVDaBrowserItem;
class FXWindow;

// True when the operation may go on: the partition holds no Linux file system, the engine says
// the operation keeps its file system, the user agreed, or the warning was switched off
// ("DontShow" / "LinuxWarning").
bool confirmLinuxPartitionOperation(FXWindow* parent, const FXVDaBrowserItem* item);
