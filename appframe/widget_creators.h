#pragma once
// How the application makes the windows that the widgets library defines: the busy windows, the
// message box, the password dialog, the keyboard indicator, the help popup, and the message
// formatter. The widgets library registers its makers at start-up; tests register doubles. A
// slot left empty makes nothing (null, an empty text, answer 0). GUI thread.

#include <cstdint>
#include <functional>

#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXImage;
class FXVProgressBase;
class FXWindow;
struct FXVMessageBoxParams;

// The logon dialog: a user-name field and a password field that masks what is typed.
class FXVPasswordPrompt {
 public:
  virtual ~FXVPasswordPrompt() = default;
  virtual FXWindow* window() = 0;
  // Fills the user-name field; a non-empty name moves the focus to the password field.
  virtual void setUserName(const FXUnicodeString& name) = 0;
  virtual FXUnicodeString userName() = 0;
  virtual FXUnicodeString password() = 0;
  // Overwrites the password the field holds, so that no copy outlives its use.
  virtual void clearPassword() = 0;
  // Runs the dialog modally; non-zero when accepted.
  virtual int32_t execute(uint32_t placement) = 0;
};

// A help popup beside a window.
class FXVHelpPopupView {
 public:
  virtual ~FXVHelpPopupView() = default;
  virtual FXWindow* window() = 0;
  virtual void setText(const FXUnicodeString& text) = 0;
  virtual void popup(int32_t x, int32_t y) = 0;
};

struct FXVWidgetCreators {
  // Busy windows: not yet created; each is also an FXWindow. The splash window owns its image.
  std::function<FXVProgressBase*(FXWindow* owner, const FXUnicodeString& title, FXImage* image,
                                 uint32_t options)>
      splashWindow;
  std::function<FXVProgressBase*(FXWindow* owner, const FXUnicodeString& title, uint32_t options,
                                 int32_t x, int32_t y, int32_t width, int32_t height)>
      progressDialog;
  // The box's modal answer: the pressed button's flag, 0 when its loop ended with code 0.
  std::function<uint32_t(const FXVMessageBoxParams& params)> messageBox;
  std::function<FXVPasswordPrompt*(FXWindow* owner, const FXUnicodeString& caption,
                                   const FXUnicodeString& message, uint32_t options)>
      passwordDialog;
  // A label in `parent` showing the current keyboard layout; owned by the parent.
  std::function<FXWindow*(FXComposite* parent, uint32_t identifier)> keyboardIndicator;
  std::function<FXVHelpPopupView*(FXWindow* owner)> helpPopup;
  // A message pattern with its arguments as string cells; texts inside the arguments are never
  // read as pattern.
  std::function<FXUnicodeString(const char16_t* pattern, const FXUnicodeString* arguments,
                                int32_t count)>
      formatMessage;
};

// The process's makers; replaced whole by the widgets library (or a test).
FXVWidgetCreators& fxvWidgetCreators();
