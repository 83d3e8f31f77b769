#pragma once
// The process's current working directory as a local directory.

#include "files/posix_dir.h"

// Made on first use from getcwd ("/" when that fails) and kept until the process ends; the
// directory does not follow later changes of the working directory. Like every directory it is
// used by one thread at a time.
posix_dir& GetWorkingDirectory();
