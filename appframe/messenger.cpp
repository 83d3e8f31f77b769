// The GUI messenger: the flag tables, the question's round trip through the GUI thread and the
// close requests.

#include "appframe/messenger.h"

#include <cstdint>
#include <utility>

#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/invocation.h"

namespace {

constexpr uint32_t kIdPostedCall = 2;

const FXMapEntry kMessengerMap[] = {
    fxmapentry<&FXVMessenger::onCancelQuestion>(MsgChore, FXVMessenger::IdCancelQuestion),
    fxmapentry<&FXVMessenger::onCancelAllQuestions>(MsgChore, FXVMessenger::IdCancelAllQuestions),
    fxmapentry<&FXVMessenger::onPostedCall>(MsgChore, kIdPostedCall),
};

// Question button bit and the box's button flag, in the box's button order.
struct ButtonPair {
  uint32_t question;
  uint32_t box;
};
constexpr ButtonPair kButtons[] = {
    {0x20, 0x1},     {0x20000, 0x2}, {0x40, 0x4},     {0x80, 0x8},     {0x10000, 0x10},
    {0x100, 0x20},   {0x200, 0x40},  {0x400, 0x80},   {0x800, 0x100},  {0x1000, 0x200},
    {0x2000, 0x400}, {0x4000, 0x800}, {0x8000, 0x1000},
};
constexpr uint32_t kQuestionKindMask = 0x7;
constexpr uint32_t kHighestKind = 4;
constexpr uint32_t kOfferCheckBox = 0x8;
constexpr uint32_t kLogFirst = 0x10;
constexpr uint32_t kDefaultButtonShift = 20;
constexpr uint32_t kDefaultButtonBits = 0x3;
constexpr uint32_t kBoxDefaultButtonShift = 28;

class PostedCallParam : public FXVelmoraApp::choreParam {
 public:
  explicit PostedCallParam(std::unique_ptr<Processor::PostedCall> call) : call(std::move(call)) {}
  std::unique_ptr<Processor::PostedCall> call;
};

struct ShowCall {
  FXVMessenger* messenger;
  uint32_t id;
  FXVMessageBoxParams* request;
};

int32_t showOnGuiThread(void* argument) {
  auto* call = static_cast<ShowCall*>(argument);
  return static_cast<int32_t>(call->messenger->show(call->id, *call->request));
}

FXUnicodeString fromCore(const Processor::String& text) {
  return FXUnicodeString::fromUnicodeString(text);
}

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVMessenger, FXId, kMessengerMap);

FXVMessageTextComposer& fxvMessageTextComposer() {
  static FXVMessageTextComposer composer;
  return composer;
}

FXVMessenger::FXVMessenger(FXVelmoraApp* application) : FXId(application) {}

FXVMessenger::~FXVMessenger() {
  if (FXVelmoraApp* app = velmoraApp()) app->removeChores(this, 0);
  openQuestions_.clear();
}

FXVelmoraApp* FXVMessenger::velmoraApp() const { return static_cast<FXVelmoraApp*>(getApp()); }

uint32_t FXVMessenger::boxKind(uint32_t questionFlags) {
  const uint32_t kind = questionFlags & kQuestionKindMask;
  const uint32_t boxKind = kind <= kHighestKind ? kind : 0;
  return boxKind | (questionFlags & kOfferCheckBox);
}

uint32_t FXVMessenger::boxButtons(uint32_t questionFlags) {
  uint32_t buttons = 0;
  for (const ButtonPair& pair : kButtons) {
    if ((questionFlags & pair.question) != 0) buttons |= pair.box;
  }
  const uint32_t defaultIndex = (questionFlags >> kDefaultButtonShift) & kDefaultButtonBits;
  return buttons | (defaultIndex << kBoxDefaultButtonShift);
}

uint32_t FXVMessenger::answerFromBox(uint32_t boxAnswer) {
  for (const ButtonPair& pair : kButtons) {
    if (pair.box == boxAnswer) return pair.question;
  }
  return 0;
}

FXVMessageBoxParams FXVMessenger::boxRequest(const Processor::Message& question) const {
  FXVMessageBoxParams request;
  request.parent = parentWindow_;
  request.caption = fromCore(question.caption);
  request.kind = boxKind(question.flags);
  if (const FXVMessageTextComposer& compose = fxvMessageTextComposer()) {
    request.text = compose(request.kind, 0, question.code, question.text, question.details);
  } else {
    Processor::String text = question.text;
    if (!question.details.isEmpty()) text.append(u"\n\n").append(question.details);
    request.text = fromCore(text);
  }
  request.buttons = boxButtons(question.flags);
  request.buttonCaptions = fromCore(question.customLabels);
  return request;
}

uint32_t FXVMessenger::ask(const Processor::Message& question) {
  if ((question.flags & kLogFirst) != 0) Notify(question);
  FXVMessageBoxParams request = boxRequest(question);
  ShowCall call{this, question.context, &request};
  const int32_t answer = velmoraApp()->callOnGuiThread(showOnGuiThread, &call);
  return answerFromBox(static_cast<uint32_t>(answer));
}

uint32_t FXVMessenger::show(uint32_t id, FXVMessageBoxParams& request) {
  if (request.parent == nullptr) request.parent = getApp()->getActiveWindow(true);
  const auto& makeBox = fxvWidgetCreators().messageBox;
  if (!makeBox) return 0;
  const OpenQuestion question{getApp()->getCore()->getInvocation()};
  openQuestions_[id].push_back(&question);
  uint32_t answer = 0;
  try {
    answer = makeBox(request);
  } catch (...) {
    forgetQuestion(id, &question);
    throw;
  }
  forgetQuestion(id, &question);
  return answer;
}

void FXVMessenger::forgetQuestion(uint32_t id, const OpenQuestion* question) {
  auto found = openQuestions_.find(id);
  if (found == openQuestions_.end()) return;
  std::erase(found->second, question);
  if (found->second.empty()) openQuestions_.erase(found);
}

void FXVMessenger::closeQuestion(const OpenQuestion* question) {
  FXInvocation* box = getApp()->getCore()->getInvocation();
  while (box != nullptr && box->previous != question->below) box = box->previous;
  // A box that has not entered its loop, or has left it, has nothing to close.
  if (box == nullptr || box->mode == FXLoopPlain || box->window == nullptr) return;
  getApp()->stopModal(box->window, 0);
}

void FXVMessenger::cancelQuestion(uint32_t id) {
  velmoraApp()->addChore(this, IdCancelQuestion, nullptr,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(id)), false);
}

void FXVMessenger::cancelAllQuestions() {
  velmoraApp()->addChore(this, IdCancelAllQuestions, nullptr, nullptr, false);
}

void FXVMessenger::Post(std::unique_ptr<Processor::PostedCall> call) {
  // The queue owns the call and deletes it once run or dropped; it also rides as the data.
  auto* parameter = new PostedCallParam(std::move(call));
  velmoraApp()->addChore(this, kIdPostedCall, parameter, parameter, false);
}

void FXVMessenger::CancelPosts() { velmoraApp()->removeChores(this, kIdPostedCall); }

int32_t FXVMessenger::onCancelQuestion(FXObject*, uint32_t, void* data) {
  const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
  auto found = openQuestions_.find(id);
  if (found != openQuestions_.end() && !found->second.empty()) closeQuestion(found->second.back());
  return 1;
}

int32_t FXVMessenger::onCancelAllQuestions(FXObject*, uint32_t, void*) {
  for (const auto& [id, questions] : openQuestions_) {
    for (const OpenQuestion* question : questions) closeQuestion(question);
  }
  return 1;
}

int32_t FXVMessenger::onPostedCall(FXObject*, uint32_t, void* data) {
  static_cast<PostedCallParam*>(data)->call->Run();
  return 1;
}
