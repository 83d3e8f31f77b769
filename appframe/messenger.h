#pragma once
// FXVMessenger: the GUI's side of the core library's questions. A question asked on any thread
// becomes a message box shown with the GUI held; the pressed button goes back as the core's
// answer bit. Questions on screen can be closed from any thread, one by id or all at once: the
// close is queued as a chore and runs in the loop of the box on screen.
//
// The box is made by the widgets library's message-box maker (FXVWidgetCreators::messageBox);
// its text by the message-text composer below.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "appframe/message_box_params.h"
#include "core/messenger.h"
#include "toolkit/core/id.h"

class FXVelmoraApp;
class FXWindow;
struct FXInvocation;

class FXVMessenger : public FXId, public Processor::Messenger {
  FX_CLASS(FXVMessenger)

 public:
  enum : uint32_t {
    IdCancelQuestion = 0,
    IdCancelAllQuestions = 1,
  };

  explicit FXVMessenger(FXVelmoraApp* application);
  // Drops the close requests still queued for it.
  ~FXVMessenger() override;

  // Blocks until the user answers or the question is closed (answer 0). Any thread.
  virtual uint32_t ask(const Processor::Message& question);
  // Close the question on screen under id, or every one. Any thread.
  virtual void cancelQuestion(uint32_t id);
  virtual void cancelAllQuestions();

  uint32_t Ask(const Processor::Message& message) override { return ask(message); }
  // Core calls handed to the GUI thread, run there by the event loop in the order posted.
  void Post(std::unique_ptr<Processor::PostedCall> call) override;
  void CancelPosts() override;

  // The owner of the boxes; null: the active window at the time of the question.
  void setParentWindow(FXWindow* window) { parentWindow_ = window; }
  FXWindow* getParentWindow() const { return parentWindow_; }

  int32_t onCancelQuestion(FXObject* sender, uint32_t selector, void* data);
  int32_t onCancelAllQuestions(FXObject* sender, uint32_t selector, void* data);
  int32_t onPostedCall(FXObject* sender, uint32_t selector, void* data);

  // The translation tables between question flags and the box's request and answer.
  static uint32_t boxKind(uint32_t questionFlags);
  static uint32_t boxButtons(uint32_t questionFlags);
  static uint32_t answerFromBox(uint32_t boxAnswer);

  // The request a question becomes (parent, caption, kind, text, buttons, captions).
  FXVMessageBoxParams boxRequest(const Processor::Message& question) const;
  // On the thread that holds the GUI: shows the box and answers the box's answer.
  uint32_t show(uint32_t id, FXVMessageBoxParams& request);

 protected:
  FXVMessenger() = default;

 private:
  // A question on screen: the loop that was running when its box was made; the box's own loop
  // is the one entered right above it.
  struct OpenQuestion {
    FXInvocation* below = nullptr;
  };

  FXVelmoraApp* velmoraApp() const;
  void closeQuestion(const OpenQuestion* question);
  void forgetQuestion(uint32_t id, const OpenQuestion* question);

  FXWindow* parentWindow_ = nullptr;
  // Under each id the questions on screen, innermost last; used only with the GUI held.
  std::map<uint32_t, std::vector<const OpenQuestion*>> openQuestions_;
};

// Builds a box's text from (kind, 0, code, text, details). The widgets library installs its
// composer; until then the text is followed by the details after an empty line.
using FXVMessageTextComposer =
    std::function<FXUnicodeString(uint32_t kind, uint32_t reserved, uint32_t code,
                                  const Processor::String& text, const Processor::String& details)>;
FXVMessageTextComposer& fxvMessageTextComposer();
