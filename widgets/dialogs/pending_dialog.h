#pragma once
// The modal wait window of a long operation on a worker thread: a banner column with the
// program's pictures, a rich-text message, a caption, a switcher (the step bar or one of two
// notices), the elapsed/remaining-time line, the overall bar and Cancel (plus, optionally, a
// button that closes without cancelling). The GUI thread runs it modally; the worker feeds it
// through the *Locked setters, each of which holds the GUI lock for one update. Cancel asks a
// question box that runs beside the dialog's own modal loop; a confirmed cancel only raises a
// flag the owner polls.

#include <atomic>
#include <cstdint>

#include "toolkit/windows/dialog_box.h"

class FXButton;
class FXHorizontalFrame;
class FXIcon;
class FXLabel;
class FXProgressBar;
class FXSwitcher;
class FXVMessageBoxImpl;
class FXVTextView;
class FXVerticalFrame;

// Window options the dialog reads.
inline constexpr uint32_t PendingCancelButton = 0x100000;  // always added by the constructor
inline constexpr uint32_t PendingCloseButton = 0x1000000;  // closing ends the dialog with 0
inline constexpr uint32_t PendingNoEstimate = 0x2000000;   // no clock, pause or resume

class FXVPendingDialog : public FXDialogBox {
  FX_CLASS(FXVPendingDialog)

 public:
  static constexpr uint32_t IdSetText = 69;
  static constexpr uint32_t IdSetStepProgress = 70;
  static constexpr uint32_t IdSetStepTotal = 71;
  static constexpr uint32_t IdSetCaption = 72;
  static constexpr uint32_t IdSetState = 73;
  static constexpr uint32_t IdSetOverallProgress = 74;
  static constexpr uint32_t IdSetOverallTotal = 75;
  static constexpr uint32_t IdSetElapsed = 76;
  static constexpr uint32_t IdEnableCancel = 77;
  static constexpr uint32_t IdConfirm = 78;
  static constexpr uint32_t IdCloseButton = 79;
  // The answer of the question's 0x4 button: cancel.
  static constexpr uintptr_t ConfirmYes = 4;

  FXVPendingDialog();
  FXVPendingDialog(FXWindow* parent, const FXUnicodeString& title, uint32_t options, int32_t x,
                   int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                   int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXVPendingDialog() override;

  void create() override;
  void destroy() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  virtual void requestCancel();
  virtual void hideConfirmation();
  virtual void setOverallProgress(uint32_t value);
  virtual void updateEstimate(uint32_t elapsedSeconds);
  virtual void showRemainingTime(uint32_t remainingSeconds);

  // Worker thread: each holds the GUI lock for one update and wakes the loop afterwards.
  void setTextLocked(const FXUnicodeString& markup);
  void setCaptionLocked(const FXUnicodeString& text);
  void setStateLocked0();
  void setStateLocked1();
  void setStateLocked2();
  void setProgressLocked(uint32_t value);
  void setTotalLocked(uint32_t value);
  void setOverallProgressLocked(uint32_t value);
  void setOverallTotalLocked(uint32_t value);
  void setElapsedLocked(uint32_t seconds);
  void setCancelEnabledLocked(bool enabled);

  // GUI thread.
  void setBannerColor(uint32_t colour);
  void pauseClock();
  void resumeClock();

  uint32_t getStepProgress() const;
  uint32_t getStepTotal() const;
  uint32_t getOverallProgress() const;
  uint32_t getOverallTotal() const;
  // Any thread.
  bool isCancelRequested() const { return cancelRequested.load(std::memory_order_acquire); }

  FXVTextView* getTextView() const { return textView; }
  FXLabel* getTimeLabel() const { return timeLabel; }
  FXLabel* getCaptionLabel() const { return captionLabel; }
  FXSwitcher* getSwitcher() const { return switcher; }
  FXButton* getCancelButton() const { return cancelButton; }
  FXButton* getCloseButton() const { return closeButton; }
  FXVerticalFrame* getBannerColumn() const { return bannerColumn; }
  FXVMessageBoxImpl* getConfirmation() const { return confirmation; }
  uint32_t getBannerColor() const { return bannerColor; }
  int64_t getClockStartSeconds() const { return clockStartSeconds; }
  int64_t getPausedTotalMs() const { return pausedTotalMs; }
  bool isClockPaused() const { return clockPaused; }

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdStepProgress(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdStepTotal(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCaption(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetState(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOverallProgress(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOverallTotal(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdElapsed(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdEnableCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdConfirm(FXObject* sender, uint32_t selector, void* data);

 private:
  void buildBanner(FXComposite* row);
  void buildLowerColumn(FXComposite* content);
  void buildButtons(FXComposite* content);
  // Runs one command handler under the GUI lock.
  void locked(uint32_t identifier, void* data);
  void dropConfirmation();

  FXVTextView* textView = nullptr;
  FXLabel* timeLabel = nullptr;
  FXLabel* captionLabel = nullptr;
  FXLabel* timeCaptionLabel = nullptr;
  FXSwitcher* switcher = nullptr;
  FXProgressBar* stepBar = nullptr;
  FXLabel* notice1Label = nullptr;
  FXLabel* notice2Label = nullptr;
  FXProgressBar* overallBar = nullptr;
  FXButton* cancelButton = nullptr;
  FXButton* closeButton = nullptr;
  FXVerticalFrame* bannerColumn = nullptr;
  FXIcon* bannerIcon = nullptr;
  FXIcon* logoIcon = nullptr;
  // Times on the monotonic clock: a clock set mid-run moves nothing, and 64 bits never wrap.
  bool clockStarted = false;
  int64_t clockStartSeconds = 0;
  bool estimateShown = false;
  int64_t lastEstimateSeconds = 0;  // when the time text was last refreshed
  int64_t pausedTotalMs = 0;
  bool clockPaused = false;
  int64_t pauseStartMs = 0;
  double shownEstimate = 0;
  std::atomic<bool> cancelRequested{false};
  FXVMessageBoxImpl* confirmation = nullptr;  // the question before cancelling, while it exists
  uint32_t bannerColor = 0xff00ff00;
};
