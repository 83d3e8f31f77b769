#pragma once
// The archive file preview: beside the archive file chooser's list it tells what the file holds
// (an image archive or not, its comment, time and size) and, for an archive without a password,
// draws its disks and partitions. To read them it attaches the archive to the disk engine only
// inside setItem and detaches it before returning; it marks the file item with what it found.
// GUI thread only.

#include <cstdint>
#include <memory>

#include "app/files/file_preview.h"
#include "diskadmin/da_graph_view.h"
#include "imaging/fwriter/multi_file_callback.h"

class BackupImageReader;
class FXPacker;
class FXVDaBrowser;
class FXVFileBrowserItem;
class FXVTextView;

// The graph of the pane: after its first build it keeps its items while the archive is no
// longer attached, so it ignores the rebuild bits of its browser's changes.
class FXVPreviewDaGraphView : public FXVDaGraphView {
 public:
  // The browser bits that rebuild a view's groups and items.
  static constexpr uint32_t RebuildBits = 0x11;

  FXVPreviewDaGraphView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
      : FXVDaGraphView(parent, browser, options) {}

  using FXVDaGraphView::update;
  void update(uint32_t mask) override { FXVDaGraphView::update(mask & ~RebuildBits); }
  // The disks the graph shows, one group each.
  size_t groupCount() const { return groups().size(); }
};

// The archive media's callback of the preview: nothing is asked on the GUI thread; every event
// gives up, so a missing volume ends the preview instead of retrying.
class DummyMultiFileArchiveCallBack : public MultiFileArchiveCallBack {
 public:
  static constexpr int GiveUp = 15;
  int Ask(uint32_t, int32_t) override { return GiveUp; }
};

class FXVBackupFilePreview : public FXVFileDefaultPreview {
  FX_CLASS(FXVBackupFilePreview)

 public:
  // Marks set in the file item's flags.
  static constexpr uint32_t MarkNotArchive = 0x10000;
  static constexpr uint32_t MarkArchive = 0x20000;
  static constexpr uint32_t MarkProtected = 0x40000;
  // archiveState bits.
  static constexpr uint32_t StateOpened = 1;
  static constexpr uint32_t StateProtected = 2;
  // Catalogue texts: the details, not an archive, no comment, a volume missing, protected.
  static constexpr int32_t DetailsText = 218;
  static constexpr int32_t NotArchiveText = 219;
  static constexpr int32_t NoCommentText = 220;
  static constexpr int32_t MissingVolumeText = 221;
  static constexpr int32_t ProtectedText = 222;

  // For the class factory: a pane without children.
  FXVBackupFilePreview() = default;
  FXVBackupFilePreview(FXComposite* parent, FXVBrowser* browser);
  ~FXVBackupFilePreview() override;

  void setItem(const FXVBrowserItem* item) override;
  void layout() override;
  // Detaches the archive from the disk engine when it is attached.
  void detachArchive();

  FXVTextView* getTextView() const { return textView; }
  FXPacker* getInfoFrame() const { return infoFrame; }
  FXPacker* getGraphFrame() const { return graphFrame; }
  FXVPreviewDaGraphView* getGraphView() const { return graphView; }
  FXVDaBrowser* getDiskBrowser() const { return diskBrowser; }
  uint32_t getArchiveState() const { return archiveState; }
  const FXUnicodeString& getShownName() const { return shownName; }
  intptr_t getArchiveComputer() const { return archiveComputer; }

 private:
  // Shows the text of a file that is no readable archive and marks the item.
  void fail(FXVFileBrowserItem& item, int32_t textSlot);
  // Examines the archive whose volume reader is open; answers the mark.
  uint32_t examine(std::unique_ptr<BackupImageReader> reader, uint32_t volumeNumber,
                   const FXUnicodeString& volumeName, FXUnicodeString& text);
  // Attaches the unprotected archive, reads its time and size and builds the graph; answers
  // false when the engine refused it.
  bool attachAndDescribe(std::unique_ptr<BackupImageReader> reader, FXUnicodeString& date,
                         FXUnicodeString& size);

  FXVTextView* textView = nullptr;
  FXPacker* infoFrame = nullptr;
  FXPacker* graphFrame = nullptr;
  BackupImageReader* imageReader = nullptr;  // not owned between examinations
  uint32_t archiveState = 0;
  // The full path (description) of the file last examined: a same-named file elsewhere is
  // another file.
  FXUnicodeString shownName;
  intptr_t archiveComputer = 0;
  FXVDaBrowser* diskBrowser = nullptr;  // one reference
  FXVPreviewDaGraphView* graphView = nullptr;
};

// The preview factory of archive file types.
FXVPreview* makeBackupFilePreview(FXVPreviewPanel* panel, FXVBrowser* browser);

// The archive comment as text: none gives catalogue text 220, FF FE the UTF-16LE text after it,
// anything else BOCU-1.
FXUnicodeString archiveCommentText(const char* bytes);
