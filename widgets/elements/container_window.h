#pragma once
// The one real window under a list: a scroll area that hosts a root container of windowless
// elements, lays it over the whole window, paints it and passes theme changes down. Subclasses
// give the content size and dispatch input to elements. GUI thread only.

#include <cstdint>

#include "toolkit/layout/scroll_area.h"
#include "widgets/elements/container.h"

class FXVContainerWindow : public FXScrollArea {
  FX_CLASS(FXVContainerWindow)

 public:
  FXVContainerWindow();
  FXVContainerWindow(FXComposite* parent, uint32_t options);
  // Deletes the elements while the window can still take their repaints.
  ~FXVContainerWindow() override;

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // The element under a point of the window frame.
  virtual FXVTerminal* elementAt(int32_t x, int32_t y);
  virtual void contentToWindow(FXVPoint& point) const;
  virtual void windowToContent(FXVPoint& point) const;
  // Whether a picture lies behind the elements; none here.
  virtual bool hasBackgroundImage() const;
  // Fills a rectangle of the window frame with the back colour.
  virtual void paintWindowBackground(FXDC* dc, const FXVRect& rect);

  void addElement(FXVTerminal* element) { root.addElement(element); }
  void removeElement(FXVTerminal* element) { root.removeElement(element); }
  FXVContainer& getRootContainer() { return root; }

  int32_t onChangeList(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXVContainer root;
};
