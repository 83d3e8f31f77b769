#pragma once
// A tab bar whose children come in pairs, a tab item followed by its page: the pages share the
// area beside the tabs, and only the current tab's page is shown. Focus moves along the tabs
// (making the reached one current) and across, between a tab and its page. Children are owned
// as by any composite. GUI thread only.

#include <cstdint>

#include "toolkit/layout/tab_bar.h"

class FXTabBook : public FXTabBar {
  FX_CLASS(FXTabBook)

 public:
  // Object loading.
  FXTabBook();
  FXTabBook(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options, int32_t x,
            int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
            int32_t padTop, int32_t padBottom);
  ~FXTabBook() override;

  void layout() override;
  // Over the pairs whose tab is shown.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  int32_t onCmdOpenItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);

 private:
  // Where the tabs sit.
  enum class Side { Top, Bottom, Left, Right };
  Side tabSide() const;
  // The pages' rectangle beside tabs of the given largest sizes.
  FXRectangle pageArea(const TabSizes& sizes) const;
  // Shows the current tab's page, hides every other one and sizes a child without a partner
  // to 0 x 0; returns the current page, if any.
  FXWindow* showCurrentPage();
  // The largest default size of the pages of shown tabs (heights asked with `width`).
  int32_t widestPage();
  int32_t tallestPage(int32_t width);
  // Makes the first shown tab from pair `pair` on (backwards when not `forwards`) current and
  // gives it the focus.
  int32_t focusTabFrom(int32_t pair, bool forwards, void* data);
  // Focus moves that cross between a tab and its page: `towardsTabs` says whether the move
  // points to the tabs' side.
  int32_t crossFocus(bool towardsTabs, uint32_t selector, void* data);
  // The focus move in `direction`: along the tabs or across.
  int32_t moveFocus(Side direction, uint32_t selector, void* data);
};
