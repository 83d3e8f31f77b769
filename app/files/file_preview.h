#pragma once
// The previews beside a file browser's list: a pane for files (large icon, display name, type
// text and a fixed caption), a pane for directories and drives that adds the volume's available
// and total space, computed on a worker and delivered as a chore, and the panel that picks the
// pane through the browser's file types and shows the current item 500 ms after each change.
// GUI thread, except the space calculation's worker. The factories makeDefaultFilePreview and
// makeDirPreview are declared with the file types.

#include <cstdint>
#include <memory>

#include "app/files/file_types.h"
#include "app/files/thread_control.h"
#include "widgets/browsing/preview.h"

class FXLabel;
class FXVFileBrowser;
class i_dir;

class FXVFilePreview : public FXVSimplePreview {
  FX_CLASS(FXVFilePreview)

 public:
  // Asks its target whether to show (with the hidden pane flags of every preview).
  static constexpr uint32_t PaneFlags = 0x20000000;

  FXVFilePreview() = default;
  FXVFilePreview(FXComposite* parent, FXVBrowser* browser);

 protected:
  // The browser as the file browser it is; null for another kind.
  FXVFileBrowser* fileBrowser() const;
};

class FXVFileDefaultPreview : public FXVFilePreview {
  FX_CLASS(FXVFileDefaultPreview)

 public:
  FXVFileDefaultPreview() = default;
  FXVFileDefaultPreview(FXComposite* parent, FXVBrowser* browser);

  // An existing file item shows its icon, name and type; any item shows the pane, null hides it.
  void setItem(const FXVBrowserItem* item) override;

  FXLabel* getNameLabel() const { return nameLabel; }
  FXLabel* getTypeLabel() const { return typeLabel; }
  void setTypeLabel(FXLabel* label) { typeLabel = label; }

 protected:
  FXLabel* nameLabel = nullptr;
  FXLabel* typeLabel = nullptr;  // null unless a factory or subclass makes one
};

class FXVFileDirPreview : public FXVFileDefaultPreview, public FXVThreadControl {
  FX_CLASS(FXVFileDirPreview)

 public:
  // The chore that brings a calculation's result.
  static constexpr uint32_t IdCalcData = 63;
  // Catalogue text of the space line: {0} available, {1} total.
  static constexpr int32_t SpaceText = 916;

  // One calculation: made on the GUI thread, filled by the worker, handed back as the chore's
  // parameter (deleted by the chore queue, which releases the directory).
  class choreCalcData : public FXVelmoraApp::choreParam, public FXVTaskArgument {
   public:
    explicit choreCalcData(std::unique_ptr<i_dir> directory);
    ~choreCalcData() override;

    uint64_t total = 0;
    uint64_t free = 0;
    uint64_t available = 0;
    std::unique_ptr<i_dir> dir;
  };

  FXVFileDirPreview() = default;
  FXVFileDirPreview(FXComposite* parent, FXVBrowser* browser);
  // Stops the calculation and drops its result if it is queued already.
  ~FXVFileDirPreview() override;

  // A directory shows itself, a plain or missing item its parent folder, with the folder's space
  // once the worker has it.
  void setItem(const FXVBrowserItem* item) override;

  int32_t onChoreCalcData(FXObject* sender, uint32_t selector, void* data);

  FXLabel* getSpaceLabel() const { return spaceLabel; }

 private:
  // Starts the space calculation of the item's directory when the browser may list it.
  void startCalculation(const FXVBrowserItem& dirItem);
  static int32_t calculate(void* argument);

  FXLabel* spaceLabel = nullptr;
};

class FXVFilePreviewPanel : public FXVPreviewPanel {
  FX_CLASS(FXVFilePreviewPanel)

 public:
  static constexpr uint32_t DelayMs = 500;
  // Kept: shown, asks its target. Dropped: the windowless bits of the base panel.
  static constexpr uint32_t KeptFlags = 0x20000001;
  static constexpr uint32_t DroppedFlags = 0x02800000;

  FXVFilePreviewPanel();
  FXVFilePreviewPanel(FXComposite* parent, FXVBrowser* browser, uint32_t options, int32_t x = 0,
                      int32_t y = 0, int32_t width = 0, int32_t height = 0);

  int32_t getDefaultWidth() override { return 270; }
  int32_t getDefaultHeight(int32_t) override { return 400; }
  // Picks the pane by the current item's file type and hands it the item after the delay,
  // whatever the change was.
  void updateFromTarget(uint32_t mask) override;
  // A missing file item stands for its parent folder; other items are cloned.
  FXVBrowserItem* currentItem() override;
};

// A size as the previews show it: the unit chosen from bytes upward, automatic decimals.
FXUnicodeString previewSizeText(uint64_t bytes);
