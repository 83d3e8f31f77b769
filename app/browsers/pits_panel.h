#pragma once
// What the two backup-point panels share: the disk browser behind the graph, the layout (the
// list of points on the left; the archive's name, the chosen point's comment and the graph on
// the right), the comment's text and the row data words. The panel owns the widgets as their
// parent; the disk browser holds one reference, released by the panel. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXIcon;
class FXLabel;
class FXObject;
class FXPacker;
class FXVBrowser;
class FXVDaBrowser;
class FXVDaGraphView;
class FXVIconItem;
class FXVSimpleList;
class FXVTextView;

struct PitsPanelParts {
  FXVSimpleList* list = nullptr;
  FXVTextView* comment = nullptr;
  FXVDaBrowser* diskBrowser = nullptr;
  FXLabel* header = nullptr;
  FXVDaGraphView* graph = nullptr;
  FXPacker* graphFrame = nullptr;
};

// Packer options, paddings and spacings of both panels.
inline constexpr int32_t PitsPanelSpacing = 4;
// Catalogue text of the list's one column.
inline constexpr int32_t PitsColumnText = 1783;
// The message type of a change, which both panels send their target.
inline constexpr uint32_t PitsChangedMessage = 38;
// diskBrowser's changed mask that refreshes everything.
inline constexpr uint32_t PitsEverythingChanged = 0xffffffff;

// A disk browser for the panel's application, showing whole disks in the graph.
FXVDaBrowser* makePitsDiskBrowser(FXComposite* panel);
// The subject's icon for its current item, created; null without a current item or icon.
FXIcon* pitsHeaderIcon(FXVBrowser* subject);
// Builds the frames, the header, the comment view, the list and the graph into the panel.
void buildPitsPanel(FXPacker* panel, FXVBrowser* subject, FXIcon* icon, uint32_t listOptions,
                    FXObject* listTarget, uint32_t listMessageId, PitsPanelParts& parts);
// The graph listens to the disk browser until it goes: the graph's frame goes first, then the
// browser's reference.
void releasePitsPanel(PitsPanelParts& parts);
// The comment bytes of the engine's current point as markup: none gives catalogue text 220,
// a comment's own text is literal.
FXUnicodeString pointCommentMarkup(const char* bytes);
// Tells the disk browser that everything changed and the panel's target of the change.
void tellPitsChanged(FXPacker* panel, const PitsPanelParts& parts);

// The data words of the list's rows, by row number.
class PitsRowWords {
 public:
  void add(int64_t word) { words.push_back(word); }
  // The word of the row; 0 for none.
  int64_t of(const FXVIconItem* row) const;

 private:
  std::vector<int64_t> words;
};
