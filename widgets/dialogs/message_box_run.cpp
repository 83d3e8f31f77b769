#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "widgets/dialogs/message_art.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/message_box_buttons.h"

namespace {

struct KindDefaults {
  const FXEmbeddedArt* picture;
  int captionSlot;
  uint32_t buttons;
};

// Kinds 1 error, 2 information, 3 question, 4 warning; other kinds have no defaults.
const KindDefaults* kindDefaults(uint32_t kind) {
  static const KindDefaults table[] = {
      {&fxart_message_error, 1509, 0x1},
      {&fxart_message_information, 1510, 0x1},
      {&fxart_message_question, 1508, 0x4 | 0x8},
      {&fxart_message_warning, 1511, 0x1},
  };
  const uint32_t index = kind & 7;
  return index >= 1 && index <= 4 ? &table[index - 1] : nullptr;
}

constexpr uint32_t kDefaultCountdown = 15;
constexpr uint32_t kBoxPlacement = 4;

}  // namespace

FXVMessageBoxImpl* createMessageBox(const FXVMessageBoxParams& params) {
  FXVMessageBoxParams completed = params;
  FXIcon* builtIn = nullptr;
  if (const KindDefaults* defaults = kindDefaults(completed.kind)) {
    if (completed.icon == nullptr)
      completed.icon = builtIn = completed.parent->getApp()->loadIcon(
          defaults->picture->bytes, defaults->picture->size, 24, 0xff000000, 0);
    if (completed.caption.empty())
      completed.caption = catalogueText(defaults->captionSlot);
    if (completed.buttons == 0) completed.buttons = defaults->buttons;
  }
  if ((completed.kind & MessageBoxCountdown) != 0 && completed.countdown == 0)
    completed.countdown = kDefaultCountdown;
  if ((completed.buttons & MessageBoxTicked) != 0) completed.kind |= MessageBoxOfferCheck;
  auto* box = new FXVMessageBoxImpl(completed);
  box->adoptIcon(builtIn);
  return box;
}

int32_t runMessageBox(FXVMessageBoxParams* params) {
  FXApp* application = params->parent->getApp();
  // Read here, on the thread that holds the GUI, as the box's answer writes it there too.
  if ((params->kind & MessageBoxOfferCheck) != 0 &&
      rememberedAnswer(application, params->settingKey))
    return 1;
  FXVMessageBoxParams request = *params;
  request.parent = shownOwner(request.parent);
  FXVMessageBoxImpl* box = createMessageBox(request);
  const uint32_t answer = uint32_t(box->execute(kBoxPlacement));
  const uint32_t remembered = MessageBoxTicked | 0x1;
  if ((answer & remembered) == remembered) rememberAnswer(application, request.settingKey);
  delete box;
  return int32_t(answer);
}

uint32_t showMessageBox(FXVMessageBoxParams& params) {
  auto* application = dynamic_cast<FXVelmoraApp*>(params.parent->getApp());
  auto run = [](void* request) { return runMessageBox(static_cast<FXVMessageBoxParams*>(request)); };
  if (application == nullptr) return uint32_t(run(&params));
  return uint32_t(application->callOnGuiThread(run, &params));
}
