#pragma once
// The application's answer to the archive media's questions. A multi-volume or tape reader asks
// from whatever thread reads the archive; the question is shown on the GUI thread (the reader
// waits), over the pending dialog when one is up, and the reader is told to go on (0) or to give
// up (15). A refusal raises the application's archive-event flag, so the wizards tell a stop the
// user chose from a failure.

#include <cstdint>
#include <memory>

#include "imaging/fwriter/multi_file_callback.h"
#include "toolkit/text/unicode_string.h"

class FXVDaApp;

class StowlineArchiveCallBack : public MultiFileArchiveCallBack {
 public:
  // Answers to the reader.
  static constexpr int32_t GoOn = 0;
  static constexpr int32_t GiveUp = 15;
  // The buttons of the question: the 0x40 button (go on) first, then the 0x2 button.
  static constexpr uint32_t Buttons = 0x42;
  static constexpr uint32_t GoOnButton = 0x40;
  // Box kinds.
  static constexpr uint32_t ErrorKind = 1;
  static constexpr uint32_t InformationKind = 2;
  // The event that informs rather than warns, and the one whose text stands alone.
  static constexpr int32_t InformationEvent = 17;
  static constexpr int32_t BareEvent = 16;
  // Catalogue texts: the information event's, and the line after every other event's.
  static constexpr int32_t InformationText = 2519;
  static constexpr int32_t GoOnText = 2529;

  explicit StowlineArchiveCallBack(FXVDaApp* application) : application(application) {}
  ~StowlineArchiveCallBack() override;

  // The media's question: onEvent.
  int Ask(uint32_t volume, int32_t reason) override { return onEvent(volume, reason); }

  // Any thread: asks on the GUI thread and returns GoOn or GiveUp.
  virtual int32_t onEvent(uint32_t number, int32_t type);
  // The catalogue text of the event type; empty for type 0.
  virtual void eventText(int32_t type, FXUnicodeString& text);

  FXVDaApp* getApplication() const { return application; }

 private:
  struct Question;
  // The question's body on the GUI thread.
  static int32_t askOnGuiThread(void* question);
  int32_t ask(uint32_t number, int32_t type);
  // The box's text pattern for the type.
  FXUnicodeString eventPattern(int32_t type);

  FXVDaApp* application = nullptr;  // not owned
};

// A new callback for an archive reader, which takes it over.
std::unique_ptr<StowlineArchiveCallBack> createArchiveCallBack(FXVDaApp* application);
