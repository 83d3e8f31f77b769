#pragma once
// The commands of the fsproc test tool. Each prints its results as "key: value" lines and throws
// ToolError for anything that failed.

#include "tools/fsproc/tool_arguments.h"

namespace fsproc_tool {

void RunInfo(const Arguments& arguments);
void RunBitmap(const Arguments& arguments);
void RunFormat(const Arguments& arguments);
void RunCopy(const Arguments& arguments);
void RunMerge(const Arguments& arguments);
void RunLabel(const Arguments& arguments);
void RunBackup(const Arguments& arguments);
void RunRestore(const Arguments& arguments);
void RunVerify(const Arguments& arguments);

}  // namespace fsproc_tool
