#pragma once
// The ready-made scroll area for one child window: the content is the first child the
// application adds, moved under the viewport as the bars move. Page Up and Page Down scroll by a
// page. The window owns the content as any composite owns its children. GUI thread only.

#include <cstdint>

#include "toolkit/layout/scroll_area.h"

class FXScrollWindow : public FXScrollArea {
  FX_CLASS(FXScrollWindow)

 public:
  // Object loading.
  FXScrollWindow();
  FXScrollWindow(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height);
  ~FXScrollWindow() override;

  // The area's layout, then the content placed at the position and lowered below the bars.
  void layout() override;
  // The content's default sizes; 1 without content.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  // Moves the content window.
  void shiftContents(int32_t x, int32_t y) override;

  // The child after the corner, or null.
  FXWindow* contentWindow() const;

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
};
