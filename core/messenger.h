#pragma once
// The interface through which long-running work talks to whoever drives it: questions with a
// set of buttons, notices for the log, and calls handed to the thread that owns the messenger.
// The GUI implements it with message boxes and chores on the GUI thread; Ask, Post and
// CancelPosts may be called from any thread.

#include <cstdint>
#include <memory>

#include "core/message.h"
#include "core/string.h"

namespace Processor {

// A call handed to a messenger's own thread, which runs it once, later, or drops it.
class PostedCall {
 public:
  virtual ~PostedCall() = default;
  virtual void Run() = 0;
};

class Messenger {
 public:
  Messenger() = default;
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  // Blocks until answered; returns the bit of the button chosen, 0 when none was.
  virtual uint32_t Ask(const Message& message) = 0;
  // Writes the message to the log, at a level that follows its kind.
  virtual void Notify(const Message& message);
  // Writes an answered question to the log at information level.
  virtual void LogAnswer(const Message& message, uint32_t answer);
  // Hands call to the thread that owns the messenger.
  virtual void Post(std::unique_ptr<PostedCall> call) = 0;
  // Drops this messenger's posted calls that have not run yet.
  virtual void CancelPosts() = 0;
  virtual ~Messenger() = default;
};

// The log level of a message: from flags & 0xF, so the check-box bit makes any kind debug.
int32_t MessageLogLevel(const Message& message);
// The text a message is logged with: text, details and the labels of its buttons.
String MessageLogText(const Message& message);

}  // namespace Processor
