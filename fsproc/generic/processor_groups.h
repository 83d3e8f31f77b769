#pragma once
// The application's start-up registrars of the processor groups. Each also hands the raw-sector
// processor's registrar to the disk engine, whose first da_init runs it, and installs the engine's
// file-system queries: the engine rests below the processors and cannot name them itself. Call
// before the engine starts, on one thread.

// FAT12/16, FAT32, HPFS, NTFS, ext2, ext3, ReiserFS and Linux swap; turns resizing on.
void RegisterFSProcessors();
// JFS and XFS, copied without resizing.
void RegisterNoResizeFSProcessors();
