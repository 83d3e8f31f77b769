#pragma once
// The disk preview: one item of the disk browser at a glance. A title with the item's icon and
// text, a subtitle, a line of rich text and, for disks and partitions, a pie chart with a small
// legend (a disk's legend is the colour legend of the shared colours; a partition's the used,
// free and total space). The panel follows the browser's current item with such a preview and
// hides its own parent pane while there is none. GUI thread only.

#include <cstdint>

#include "widgets/browsing/preview.h"

class FXColorWell;
class FXMatrix;
class FXVDaBrowser;
class FXVDaBrowserItem;
class FXVDaDiskGraphView;
class FXVerticalFrame;

class FXVDaPreview : public FXVPreview {
 public:
  FXVDaPreview(FXComposite* parent, FXVDaBrowser* browser);

  // Children top down from the top left corner, without margins or gaps: each as wide as the
  // preview when it fills the width, else its default width, centred when it asks; a child that
  // fills the height takes what the ones above it leave.
  void layout() override;
  int32_t getDefaultHeight(int32_t width) override;
  // Null hides the preview and empties the chart.
  void setItem(const FXVBrowserItem* item) override;
  // Destroys and deletes the legend's entries; setItem fills the legend again.
  void buildContent();

  FXLabel* getTitleLabel() const { return titleLabel; }
  FXLabel* getSubtitleLabel() const { return subtitleLabel; }
  FXVTextView* getTextView() const { return textView; }
  FXVerticalFrame* getGraphFrame() const { return graphFrame; }
  FXMatrix* getLegend() const { return legend; }
  FXVDaDiskGraphView* getPie() const { return pie; }

 private:
  FXVDaBrowser* daBrowser() const;
  void showTitle(const FXVBrowserItem& item);
  void showPartition(const FXVDaBrowserItem& item);
  void showDisk(const FXVDaBrowserItem& item);
  // A row of the partition legend: its colour mark, the text and the value.
  FXColorWell* spaceWell(uint32_t colour);
  void addSpaceRow(FXWindow* mark, int textSlot, const FXUnicodeString& value);
  // Creates a legend entry added after the legend was created.
  void createLate(FXWindow* entry);

  FXLabel* titleLabel;
  FXLabel* subtitleLabel;
  FXVTextView* textView;
  FXVerticalFrame* graphFrame;
  FXMatrix* legend;
  FXVDaDiskGraphView* pie;
};

class FXVDaPreviewPanel : public FXVPreviewPanel {
  FX_CLASS(FXVDaPreviewPanel)

 public:
  // For the class registry only.
  FXVDaPreviewPanel() = default;
  // Hides the parent at once: there is nothing to preview yet.
  FXVDaPreviewPanel(FXComposite* parent, FXVDaBrowser* browser, uint32_t options);

  // Shows the parent for an item and hides it for none; the factory makes an FXVDaPreview.
  FXVPreviewFactory factoryFor(const FXVBrowserItem* item) override;
};

// The factory of the disk preview, under the panel over its browser (a disk browser).
FXVPreview* makeDaPreview(FXVPreviewPanel* panel, FXVBrowser* browser);
