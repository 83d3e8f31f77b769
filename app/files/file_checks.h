#pragma once
// Checks on a file chosen in a file dialog before the dialog accepts it. Any thread for the
// probe; the dialog check itself runs on the GUI thread.

#include <cstdint>

class i_dir;

// Whether a new file can be made in the directory, tested without touching any existing entry:
// a fresh name that no entry has is created and deleted again. Answers 0, or the file layer's
// error code of the failed create (14 when the directory has no writable side).
int32_t probeDirectoryWritable(i_dir& directory);
