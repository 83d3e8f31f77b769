// The archive media's questions, asked on the GUI thread.
#include "app/bridge/archive_callback.h"

#include <iterator>

#include "app/program/stowline_app.h"
#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "diskadmin/da_app.h"
#include "diskadmin/pending_dialogs.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box.h"

namespace {

// The catalogue text of each event type 0 to 19; any other type has the last slot's.
constexpr int32_t kEventTexts[] = {0,    2522, 2514, 2528, 2513, 2525, 2520, 2518, 2523, 2524, 2511,
                                   2517, 2521, 2510, 2527, 2509, 2512, 2515, 2516, 2508};
constexpr int32_t kOtherEventText = 2526;

uint32_t showQuestion(FXVMessageBoxParams& request) {
  // The same box maker as the messenger's questions, when the program registered one.
  if (const auto& makeBox = fxvWidgetCreators().messageBox) return makeBox(request);
  return showMessageBox(request);
}

}  // namespace

int32_t archiveEventText(int32_t type) {
  if (type < 0 || type >= int32_t(std::size(kEventTexts))) return kOtherEventText;
  return kEventTexts[type];
}

struct StowlineArchiveCallBack::Question {
  StowlineArchiveCallBack* callback;
  uint32_t number;
  int32_t type;
};

StowlineArchiveCallBack::~StowlineArchiveCallBack() = default;

void StowlineArchiveCallBack::eventText(int32_t type, FXUnicodeString& text) {
  text = type == 0 ? FXUnicodeString() : fxcataloguetext(archiveEventText(type));
}

FXUnicodeString StowlineArchiveCallBack::eventPattern(int32_t type) {
  if (type == InformationEvent) return fxcataloguetext(InformationText);
  FXUnicodeString pattern;
  eventText(type, pattern);
  if (type != BareEvent) pattern.append(fxcataloguetext(GoOnText));
  return pattern;
}

int32_t StowlineArchiveCallBack::onEvent(uint32_t number, int32_t type) {
  Question question{this, number, type};
  if (application == nullptr) return GiveUp;
  return application->callOnGuiThread(&StowlineArchiveCallBack::askOnGuiThread, &question);
}

int32_t StowlineArchiveCallBack::askOnGuiThread(void* data) {
  auto* question = static_cast<Question*>(data);
  return question->callback->ask(question->number, question->type);
}

int32_t StowlineArchiveCallBack::ask(uint32_t number, int32_t type) {
  FXVMessageBoxParams request;
  request.parent = application->getActiveWindow(true);
  FXVDaPendingDialog* pending = application->getPendingDialog();
  if (pending != nullptr) {
    pending->pauseClock();
    pending->hideConfirmation();
    request.parent = pending;
  }
  request.kind = type == InformationEvent ? InformationKind : ErrorKind;
  // An integer cell: the number takes the locale's grouping, as in the backup's questions.
  const MessageArg argument(static_cast<unsigned int>(number));
  request.text = formatMessage(eventPattern(type), &argument, 1);
  request.buttons = Buttons;
  const uint32_t answer = showQuestion(request);
  const int32_t result = answer == GoOnButton ? GoOn : GiveUp;
  if (result == GiveUp) {
    if (auto* stowline = dynamic_cast<StowlineApp*>(application)) stowline->setArchiveEventFlag(true);
  }
  if (pending != nullptr) pending->resumeClock();
  application->runWhileEventsFor(nullptr);
  return result;
}

std::unique_ptr<StowlineArchiveCallBack> createArchiveCallBack(FXVDaApp* application) {
  return std::make_unique<StowlineArchiveCallBack>(application);
}
