#pragma once
// The wizards' power-off after a commit that left the computer needing a restart: what the commit
// wrote is flushed to the disks first, then the machine is halted through the application (the
// graphics layer's command runner). Only ever called once the commit has returned. GUI thread.

class FXApp;

namespace wizards {

// Flushes the file systems, then halts; false when the halt did not run.
bool haltAfterCommit(FXApp& application);

// The flush haltAfterCommit runs before the halt (::sync unless a test put its own in place);
// null puts ::sync back.
using DiskFlush = void (*)();
void setDiskFlush(DiskFlush flush);

}  // namespace wizards
