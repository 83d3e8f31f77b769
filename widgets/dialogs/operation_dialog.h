#pragma once
// The program's standard modal dialog: an optional gradient banner (rich text and an icon), a
// padded content frame the caller fills, and a right-aligned row of stock buttons. Subclasses
// veto accepting or cancelling, react to apply, and may hold the dialog open until background
// work ends: the close then waits with a wait cursor and disabled buttons, asking again on each
// close-check chore. GUI thread only.

#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/app/loop_queue.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/windows/dialog_box.h"

class FXButton;
class FXHorizontalFrame;
class FXIcon;
class FXImage;
class FXVGradientFrame;
class FXVTextView;
class FXVerticalFrame;

// Bits of `build`'s buttons and defaults words.
inline constexpr uint32_t OperationAcceptButton = 0x1;
inline constexpr uint32_t OperationCancelButton = 0x2;
inline constexpr uint32_t OperationApplyButton = 0x4;
inline constexpr uint32_t OperationHelpButton = 0x8;
// Window option: the dialog can be resized (and carries the size-grip picture).
inline constexpr uint32_t OperationResizable = 0x400000;

class FXVOperationDialog : public FXDialogBox {
  FX_CLASS(FXVOperationDialog)

 public:
  static constexpr uint32_t IdHelp = 62;
  static constexpr uint32_t IdApply = 69;
  static constexpr uint32_t IdCloseCheck = 70;
  static constexpr int32_t MinWidth = 350;
  // Between two close checks the chore waits this long unless an event comes first.
  static constexpr uint32_t CloseCheckPauseMs = 50;

  FXVOperationDialog(FXWindow* owner, const FXUnicodeString& title, const FXUnicodeString& text,
                     FXIcon* icon, uint32_t options);
  ~FXVOperationDialog() override;

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getMinWidth() override;

  virtual bool canAccept();
  virtual bool canCancel();
  virtual bool apply();
  virtual bool canCloseNow();

  // Once, after the caller has filled the content frame.
  void build(uint32_t buttons, uint32_t defaults);
  static void setButtonEnabled(FXButton* button, bool enabled);

  FXVerticalFrame* getContentFrame() const { return contentFrame; }
  FXVGradientFrame* getBanner() const { return banner; }
  FXVTextView* getBannerText() const { return bannerText; }
  FXButton* getAcceptButton() const { return acceptButton; }
  FXButton* getCancelButton() const { return cancelButton; }
  FXButton* getApplyButton() const { return applyButton; }
  FXButton* getHelpButton() const { return helpButton; }
  FXHorizontalFrame* getButtonRow() const { return buttonRow; }
  FXImage* getGripImage() const { return gripImage; }
  FXRectangle getGripRectangle() const { return {gripX, gripY, gripWidth, gripHeight}; }
  bool isClosePending() const { return bool(closeChore) || bool(closePause); }
  bool getCloseAccepts() const { return closeAccepts; }

  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdApply(FXObject* sender, uint32_t selector, void* data);
  int32_t onChoreCloseCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCloseCheckPause(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXVOperationDialog() = default;

 private:
  void buildBanner(const FXUnicodeString& text, FXIcon* icon);
  void deferClose(bool accept);
  void postCloseCheck();
  void dropCloseCheck();

  FXVerticalFrame* contentFrame = nullptr;
  FXVGradientFrame* banner = nullptr;
  FXButton* applyButton = nullptr;
  FXButton* acceptButton = nullptr;
  FXButton* cancelButton = nullptr;
  FXButton* helpButton = nullptr;
  FXChore closeChore{};
  bool closeAccepts = false;
  FXImage* gripImage = nullptr;
  int16_t gripX = 0;
  int16_t gripY = 0;
  int16_t gripWidth = 0;
  int16_t gripHeight = 0;
  FXVTextView* bannerText = nullptr;
  FXHorizontalFrame* buttonRow = nullptr;
  // The pause before the next close check (see CloseCheckPauseMs).
  FXTimer closePause{};
};
