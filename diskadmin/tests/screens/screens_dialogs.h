#pragma once
// The operation dialogs of diskadmin_screens over the engine's pending operation, built from the
// disk-administration fields. Each runs modally and answers whether the user accepted; once
// painted it reports its place ("dialog X Y W H") and the points the harness needs. GUI thread.

class FXVDaOperation;

namespace screens {

class ScreensApp;

// The new partition's file system, primary or logical, label and size.
bool runCreateDialog(ScreensApp& application, FXVDaOperation& operation);
// The partition's place and size: the resizer and the size and free-space spinners. Also
// reports "grip X Y", the centre of the resizer's right handle, and "placed START SIZE" when a drag
// ends.
bool runResizeDialog(ScreensApp& application, FXVDaOperation& operation);

}  // namespace screens
