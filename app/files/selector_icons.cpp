#include "app/files/selector_icons.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/embedded_art.h"

extern const FXEmbeddedArt fxart_selector_delete_16;
extern const FXEmbeddedArt fxart_selector_delete_32;
extern const FXEmbeddedArt fxart_selector_folder_16;
extern const FXEmbeddedArt fxart_selector_folder_32;
extern const FXEmbeddedArt fxart_selector_new_file_16;

namespace {

// The toolkit's icon options of the three-state strips, and their colour argument.
constexpr uint32_t kSelectorIconOptions = 0x210;
constexpr uint32_t kSelectorIconColour = 0xff000000;

const FXEmbeddedArt& artOf(SelectorIcon which) {
  switch (which) {
    case SelectorIcon::Delete16: return fxart_selector_delete_16;
    case SelectorIcon::Delete32: return fxart_selector_delete_32;
    case SelectorIcon::Folder16: return fxart_selector_folder_16;
    case SelectorIcon::Folder32: return fxart_selector_folder_32;
    case SelectorIcon::NewFile16: break;
  }
  return fxart_selector_new_file_16;
}

}  // namespace

FXIcon* selectorIcon(FXApp* application, SelectorIcon which) {
  if (application == nullptr) return nullptr;
  const FXEmbeddedArt& art = artOf(which);
  return application->loadIcon(art.bytes, art.size, kSelectorIconOptions, kSelectorIconColour, 0);
}
