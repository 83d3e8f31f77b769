#pragma once
// The area that holds MDI child frames: it keeps them in a doubly linked list in creation order,
// knows the active one, arranges them (tile, cascade), activates the next or previous one, closes
// them by document or all at once, answers the GUI update of the frame commands for the active
// child, scrolls over children that lie outside the view and fills a menu's numbered window list.
// Children link themselves in and out (the frame's constructor and destructor); the client owns
// them as any composite owns its children. GUI thread only.

#include <cstdint>

#include "toolkit/layout/scroll_area.h"

class FXMDIChild;

class FXMDIClient : public FXScrollArea {
  FX_CLASS(FXMDIClient)
  friend class FXMDIChild;

 public:
  // The window list of a window menu: an entry with IdWindowListStart is shown while there are
  // children (a separator, say); IdWindow1 + k shows and checks the (k+1)-th child.
  static constexpr uint32_t IdWindowListStart = 65400;
  static constexpr uint32_t IdWindow1 = 65401;
  static constexpr uint32_t IdWindow2 = 65402;
  static constexpr uint32_t IdWindow3 = 65403;
  static constexpr uint32_t IdWindow4 = 65404;
  static constexpr uint32_t IdWindow5 = 65405;
  static constexpr uint32_t IdWindow6 = 65406;
  static constexpr uint32_t IdWindow7 = 65407;
  static constexpr uint32_t IdWindow8 = 65408;
  static constexpr uint32_t IdWindow9 = 65409;
  static constexpr uint32_t IdWindow10 = 65410;

  // Object loading: as the main form without the back colour.
  FXMDIClient();
  // Back colour: the application's shadow colour; cascade steps 24 and 24.
  FXMDIClient(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
              int32_t height);
  ~FXMDIClient() override;

  // Messages no entry takes go to the active child; 0 without one.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  // The window part, the list and the active child as references, then the cascade steps and the
  // bounding box as 32-bit items.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void layout() override;
  // Also marks the bounding box for recomputing.
  void requestLayout() override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  // Moves every child by the change of the content position.
  void shiftContents(int32_t x, int32_t y) override;

  // Deselects the old active child and selects the new one (either may be null); a maximised
  // ordinary child hands its state to the new one. 0 when `child` already is the active child.
  int32_t setActiveChild(FXMDIChild* child = nullptr, bool notify = true);
  FXMDIChild* getActiveChild() const { return activeChild; }
  FXMDIChild* getMDIChildFirst() const { return firstChild; }
  FXMDIChild* getMDIChildLast() const { return lastChild; }
  // The message to every child in list order (safe when a child goes); the or of the answers'
  // low bytes.
  int32_t forAllChildren(FXObject* sender, uint32_t selector, void* data);
  // The same to the children whose target is `document`; 0 for a null document.
  int32_t forAllDocuments(FXObject* document, FXObject* sender, uint32_t selector, void* data);

  void setCascadeX(int32_t step) { cascadeX = step; }
  void setCascadeY(int32_t step) { cascadeY = step; }
  int32_t getCascadeX() const { return cascadeX; }
  int32_t getCascadeY() const { return cascadeY; }

  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onConfigure(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAnyChildren(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdActiveChild(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMenuActiveChild(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCloseDocument(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdWindowListStart(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdWindowEntry(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdTileHorizontal(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdTileVertical(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCascade(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCloseDocument(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCloseAll(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdWindowEntry(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The next or previous child from the active one that is shown and allowed input under the
  // current modal loop; null without an active child or at the end of the list.
  FXMDIChild* nextAvailable() const;
  FXMDIChild* prevAvailable() const;
  bool takesInput(FXMDIChild* child) const;
  // Recomputes the bounding box of the shown children when FlagRecalc is set.
  void recomputeBounds();
  // With a maximised ordinary child active the box is the client itself: true then.
  bool activeFillsClient();
  // After the client's resize, under a never-bar style: a child beyond the edge comes back.
  void pullIntoView(FXMDIChild* child);
  // Tiles the shown, unminimised children in a grid; `inColumns` swaps the axes.
  void tile(bool inColumns);
  // The (index+1)-th child of the list; null past its end.
  FXMDIChild* childAtListIndex(int32_t index) const;
  // Whether a child before `child` in the list has `document` as its target.
  bool documentAskedBefore(const FXMDIChild* child, const FXObject* document) const;

  int32_t cascadeX = 24;
  int32_t cascadeY = 24;
  int32_t minX = 0;
  int32_t maxX = 0;
  int32_t minY = 0;
  int32_t maxY = 0;
  // The list; the frames keep the links between them.
  FXMDIChild* firstChild = nullptr;
  FXMDIChild* lastChild = nullptr;
  FXMDIChild* activeChild = nullptr;
};
