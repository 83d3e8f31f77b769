#pragma once
// Whether the user has chosen every partition of a disk that a backup can take: the test the
// backup source page makes before it treats a disk as chosen whole. GUI thread (it reads the
// engine).

class FXVBrowser;
class FXVBrowserItem;

// True when every primary, logical or volume entry among the disk item's children is checked in
// the browser; a safehold (type 0xBC) needs no check. Regions without a partition do not count.
bool allUsablePartitionsChosen(FXVBrowser* browser, const FXVBrowserItem* disk);
