#pragma once
// The backup points of the archive open in the disk engine as its current computer: a list of
// their times, read by stepping the engine's point cursor (the engine's saved values are put
// back after the walk), and beside it the chosen point's comment and the graph of its disks.
// Choosing a row makes that point the engine's current one and tells the panel's target
// (message 38). GUI thread only.

#include <cstdint>

#include "app/browsers/pits_panel.h"
#include "toolkit/layout/packer.h"

class FXVPitsList : public FXPacker {
  FX_CLASS(FXVPitsList)

 public:
  // The list's message id to the panel.
  static constexpr uint32_t IdList = 62;
  // The comment of a point without one.
  static constexpr int32_t NoCommentText = 220;

  FXVPitsList() = default;
  FXVPitsList(FXComposite* parent, FXVBrowser* subject, FXObject* target, uint32_t messageId,
              uint32_t options);
  ~FXVPitsList() override;

  // Creates the panel once and fills the list from the engine.
  void create() override;
  int32_t onPointChanged(FXObject* sender, uint32_t selector, void* data);
  // The engine number of the current row's point, -1 without one.
  int32_t getSelectedPoint() const;

  FXVSimpleList* getList() const { return parts.list; }
  FXVTextView* getComment() const { return parts.comment; }
  FXVDaBrowser* getDiskBrowser() const { return parts.diskBrowser; }
  FXLabel* getHeader() const { return parts.header; }
  FXVDaGraphView* getGraph() const { return parts.graph; }

 private:
  void fill();
  void showComment();

  PitsPanelParts parts;
  FXVBrowser* subject = nullptr;
  PitsRowWords rowWords;
  bool filling = false;
};
