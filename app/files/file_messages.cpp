#include "app/files/file_messages.h"

#include <vector>

#include "app/files/literal_text.h"
#include "appframe/velmora_app.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box.h"

namespace {

// The owner, else the active window, else the root: a box always has a window to stand on.
FXWindow* boxParent(FXWindow* owner, FXVelmoraApp* application) {
  if (owner != nullptr || application == nullptr) return owner;
  if (FXWindow* active = application->getActiveWindow(true)) return active;
  return application->getRootWindow();
}

}  // namespace

uint32_t showFileMessage(FXWindow* owner, FXVelmoraApp* application, uint32_t kind, int32_t slot,
                         std::initializer_list<FXUnicodeString> arguments) {
  FXVMessageBoxParams params;
  params.parent = boxParent(owner, application);
  if (params.parent == nullptr) return 0;
  params.kind = kind;
  std::vector<MessageArg> literal;
  literal.reserve(arguments.size());
  for (const FXUnicodeString& argument : arguments)
    literal.emplace_back(literalMarkup(argument));
  params.text = formatMessage(fxcataloguetext(slot), literal.data(), int(literal.size()));
  return showMessageBox(params);
}
