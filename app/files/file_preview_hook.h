#pragma once
// Where the file selector puts its preview of the current file. GUI thread.

class FXComposite;
class FXVFileBrowser;

// Puts the preview panel over the browser into the frame (270 x 400 by default).
void addFilePreviewPanel(FXComposite* frame, FXVFileBrowser* browser);
