#pragma once
// The operation dialogs of diskadmin_screens over the engine's pending operation. Each runs
// modally and answers whether the user accepted; once painted it reports its place ("dialog X Y
// W H") and the points the harness needs. GUI thread.

class FXVDaProcessor;

namespace screens {

class ScreensApp;

// The new partition's file system, primary flag, label and size.
bool runCreateDialog(ScreensApp& application, FXVDaProcessor& processor);
// The partition's place and size: the resizer and the spinners. Also reports "grip X Y", the
// centre of the resizer's right handle.
bool runResizeDialog(ScreensApp& application, FXVDaProcessor& processor);

}  // namespace screens
