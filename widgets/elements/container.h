#pragma once
// A windowless element that holds further elements: the first in its list is on top for painting
// and wins hit tests. Owns its elements. A container made on a window, and the window's own root,
// know their host window. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "widgets/elements/element.h"

class FXVContainer : public FXVTerminal {
  FX_CLASS(FXVContainer)

 public:
  FXVContainer() = default;
  explicit FXVContainer(FXVContainer* container);
  // Inside the window's root container, with the window as host.
  explicit FXVContainer(FXVContainerWindow* window);
  // Deletes every element first.
  ~FXVContainer() override;

  FXVTerminal* elementAt(int32_t x, int32_t y) override;
  void create() override;
  void destroy() override;
  void requestLayout() override;
  bool isLeaf() const override;
  void toWindow(FXVPoint& point) const override;
  void fromWindow(FXVPoint& point) const override;
  // Front to back: each element paints in what those before it left of the region, the
  // background fills the rest.
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;
  // The part no element covers (container frame).
  virtual void paintBackground(FXDC* dc, const FXVRect& rect);
  // The elements [first, last) that may meet rect (container frame): all of them here. A
  // container that knows how its elements are ordered narrows the paint walk with it.
  virtual std::pair<size_t, size_t> elementsMeeting(const FXVRect& rect) const;
  virtual void moveChildren(int32_t dx, int32_t dy);

  // Appends; then asks for a layout.
  void addElement(FXVTerminal* element);
  // Right behind `after` when it is in the list; nothing otherwise.
  void insertElementAfter(FXVTerminal* after, FXVTerminal* element);
  // Repaints the element's area and lets it go without deleting it; nothing when not held.
  void removeElement(FXVTerminal* element);
  // With a look-ahead, it is called for the element `LookAheadFar` places ahead with stage 0
  // (the element's memory may not be read yet) and for the one `LookAheadNear` ahead with stage
  // 1, so that what each release touches is on its way before it is needed.
  using LookAhead = void (*)(FXVTerminal* element, int32_t stage);
  static constexpr size_t LookAheadFar = 8;
  static constexpr size_t LookAheadNear = 4;
  void clearElements(LookAhead lookAhead = nullptr);
  // What the paint walk fetches ahead of the elements it paints: none here. A container whose
  // elements spread over more memory than the caches hold names one, so that a page of rows
  // costs the same whatever the length of the list.
  virtual LookAhead paintLookAhead() const { return nullptr; }
  int32_t count() const { return int32_t(elements.size()); }
  const std::vector<FXVTerminal*>& getElements() const { return elements; }
  // The first host found walking up from this container; none for a tree not on a window.
  FXVContainerWindow* getContainerWindow() const;
  void setAnimating(bool on);
  // How many times an element joined or left a container of the tree, counted on the topmost
  // one (meaningful there): what keeps a record of a tree's members compares it with the count
  // it saw, so that a change it did not make itself is never missed.
  uint64_t getMembershipChanges() const { return membershipChanges; }

 protected:
  friend class FXVContainerWindow;

  // In stacking order. Held in an array rather than a linked list: hit tests and paints walk
  // every element of lists of 100,000 rows, and an array walk is several times faster.
  std::vector<FXVTerminal*> elements;
  FXVContainerWindow* host = nullptr;

 private:
  uint64_t membershipChanges = 0;

  // One more change of the tree's membership, on the topmost container.
  void countMembershipChange();
  // The smallest rectangle around both; an empty one adds nothing.
  static FXVRect unionOf(const FXVRect& a, const FXVRect& b);
  // One window repaint of an area of this container's frame.
  void repaintArea(const FXVRect& area) const;
  // The paint walk's look-ahead over the first elements of [first, last).
  void startLookAhead(LookAhead lookAhead, size_t first, size_t last) const;
};
