#pragma once
// Progress in a row: a bar and a text line, for any window; and the same row inside a status bar,
// where it stands in for the status line while it is shown.

#include "toolkit/layout/packer.h"
#include "widgets/dialogs/progress_display.h"

class FXVProgressStatus : public FXHorizontalFrame, public FXVProgressDisplayBase {
  FX_CLASS(FXVProgressStatus)

 public:
  FXVProgressStatus() : FXVProgressDisplayBase(0) {}
  FXVProgressStatus(FXComposite* parent, uint32_t options);

  void relayout() override { requestLayout(); }
  void create() override { FXHorizontalFrame::create(); }
  void show() override { FXHorizontalFrame::show(); }
  void hide() override { FXHorizontalFrame::hide(); }
  bool isShown() const override { return FXWindow::isShown(); }
  bool isEnabled() override { return (flags & FlagEnabled) != 0; }
  void applyIcon(FXIcon*) override {}
};

// The parent must be an FXStatusbar.
class FXVProgressStatusBar : public FXVProgressStatus {
  FX_CLASS(FXVProgressStatusBar)

 public:
  FXVProgressStatusBar() = default;
  FXVProgressStatusBar(FXComposite* parent, uint32_t options)
      : FXVProgressStatus(parent, options) {}

  // Hides the status line, then shows the row; hide brings the line back.
  void show() override;
  void hide() override;
};
