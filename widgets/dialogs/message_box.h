#pragma once
// The one modal box through which the program asks, warns and informs: an icon by kind, a
// rich-text body, a row of stock and custom buttons chosen by flag bits, an optional "don't show
// again" check box remembered in the settings, and an optional countdown that answers by itself.
// showMessageBox may be called on any thread; everything else runs on the GUI thread.

#include <cstdint>

#include "appframe/message_box_params.h"
#include "toolkit/app/loop_queue.h"
#include "toolkit/windows/dialog_box.h"

class FXButton;
class FXHorizontalFrame;
class FXIcon;
class FXLabel;

// Answer bit added when the check box was ticked.
inline constexpr uint32_t MessageBoxTicked = 0x2000;
// Kind bits beside the kind of message.
inline constexpr uint32_t MessageBoxOfferCheck = 0x8;
inline constexpr uint32_t MessageBoxCountdown = 0x10;
inline constexpr uint32_t MessageBoxNoButtons = 0x20;
// The settings section of remembered answers.
inline constexpr char16_t MessageBoxDontShowSection[] = u"DontShow";

// The answer: the pressed button's flag, 2 on close, plus MessageBoxTicked when ticked; 1 at once
// when the box was suppressed by a remembered answer. Any thread; blocks until answered.
uint32_t showMessageBox(FXVMessageBoxParams& params);
// Builds, runs and deletes one box on the thread that holds the GUI.
int32_t runMessageBox(FXVMessageBoxParams* params);
class FXVMessageBoxImpl;
// A box for the request completed with its kind's defaults; the caller owns it.
FXVMessageBoxImpl* createMessageBox(const FXVMessageBoxParams& params);

class FXVMessageBox : public FXDialogBox {
  FX_CLASS(FXVMessageBox)

 public:
  FXVMessageBox() = default;
  FXVMessageBox(FXWindow* parent, const FXUnicodeString& title, uint32_t options);
  int32_t execute(uint32_t placement) override;
};

class FXVMessageBoxImpl : public FXVMessageBox {
  FX_CLASS(FXVMessageBoxImpl)

 public:
  static constexpr uint32_t IdDontShow = 69;
  static constexpr uint32_t IdButtonBase = 70;
  static constexpr uint32_t IdCountdown = 71;

  FXVMessageBoxImpl() = default;
  explicit FXVMessageBoxImpl(const FXVMessageBoxParams& params);
  ~FXVMessageBoxImpl() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t execute(uint32_t placement) override;
  virtual void equaliseButtons();

  FXHorizontalFrame* getButtonRow() const { return buttonRow; }
  FXLabel* getCountdownLabel() const { return countdownLabel; }
  // The button answering `flag`, or null.
  FXButton* buttonFor(uint32_t flag) const;
  bool isTicked() const { return dontShowTicked; }
  // The box releases this icon with itself (the built-in one it was given).
  void adoptIcon(FXIcon* icon) { ownedIcon = icon; }
  int32_t secondsLeft() const { return countdownSeconds; }

  int32_t onCmdDontShow(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAnswer(FXObject* sender, uint32_t selector, void* data);
  int32_t onTimeoutCountdown(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);

 private:
  void buildBody(const FXVMessageBoxParams& params, FXComposite* column);
  void buildButtons(const FXVMessageBoxParams& params, FXComposite* column);
  void updateCountdownText();

  FXHorizontalFrame* buttonRow = nullptr;
  bool dontShowTicked = false;
  FXLabel* countdownLabel = nullptr;
  FXTimer countdownTimer;
  int32_t countdownSeconds = 0;
  bool noButtonMode = false;
  FXUnicodeString countdownPattern;
  // The buttons still need their common width.
  bool widthsPending = true;
  FXIcon* ownedIcon = nullptr;
};

// The one-button sibling: a text, an OK-like close button and its own remembered check box.
struct FXVUpdateMessageBoxParams {
  FXWindow* parent = nullptr;
  FXUnicodeString text;
  FXUnicodeString caption;
  FXUnicodeString dontShowKey;
  bool offerCheck = false;
};

class FXVUpdateMessageBox : public FXDialogBox {
  FX_CLASS(FXVUpdateMessageBox)

 public:
  FXVUpdateMessageBox() = default;
  FXVUpdateMessageBox(FXWindow* parent, const FXUnicodeString& caption,
                      const FXUnicodeString& text, bool offerCheck);

  void layout() override;
  int32_t getDefaultWidth() override;
  virtual void equaliseButtons();
  bool isTicked() const { return dontShowTicked; }

  int32_t onCmdDontShow(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAnswer(FXObject* sender, uint32_t selector, void* data);

 private:
  FXHorizontalFrame* buttonRow = nullptr;
  bool dontShowTicked = false;
  bool widthsPending = true;
};

// Answer 2 at once when the key's answer is remembered; else the box's answer. Any thread.
int32_t showUpdateMessageBox(FXVUpdateMessageBoxParams& params);
int32_t runUpdateMessageBox(FXVUpdateMessageBoxParams* params);
FXVUpdateMessageBox* createUpdateMessageBox(FXWindow* parent, const FXUnicodeString& caption,
                                            const FXUnicodeString& text, bool offerCheck,
                                            const FXUnicodeString& key);

// The text of a core-library message: severity letter, 8-digit code, body and bold title.
FXUnicodeString formatMessengerText(uint32_t kind, uint32_t module, uint32_t code,
                                    const FXUnicodeString& text, const FXUnicodeString& title);
// The about box's text for the product, edition flags and version.
FXUnicodeString composeAboutText(const char16_t* productName, int32_t flags, int32_t major,
                                 int32_t minor, int32_t build, const FXUnicodeString& extra);
// Shows the about box.
void composeMessageBox(FXWindow* parent, const char16_t* productName, int32_t flags,
                       int32_t major, int32_t minor, int32_t build, FXIcon* icon,
                       const FXUnicodeString& extra);
