#include "toolkit/mdi/mdi_menu.h"

#include "core/message_catalogue.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/text/unicode_string.h"

extern const FXEmbeddedArt fxart_mdi_menu_close;
extern const FXEmbeddedArt fxart_mdi_menu_maximize;
extern const FXEmbeddedArt fxart_mdi_menu_minimize;
extern const FXEmbeddedArt fxart_mdi_menu_restore;

FX_REGISTER_CLASS(FXMDIMenu, FXMenuPane, nullptr);

namespace {

// The icons are drawn black on light grey, the grey being their colour key.
constexpr uint32_t kIconKey = 0xFFC0C0C0u;

FXIcon* makeIcon(FXApp* application, const FXEmbeddedArt& art) {
  return new FXPNGIcon(application, art.bytes, art.size, kIconKey, 0);
}

// A catalogue text; empty while no catalogue is loaded.
FXUnicodeString catalogueText(int slot) {
  const char16_t* text = CatalogText(slot);
  return text ? FXUnicodeString::fromUtf16(text) : FXUnicodeString();
}

}  // namespace

FXMDIMenu::FXMDIMenu() = default;

FXMDIMenu::FXMDIMenu(FXWindow* owner, FXObject* target) : FXMenuPane(owner, 0) {
  closeIcon = makeIcon(getApp(), fxart_mdi_menu_close);
  maximizeIcon = makeIcon(getApp(), fxart_mdi_menu_maximize);
  minimizeIcon = makeIcon(getApp(), fxart_mdi_menu_minimize);
  restoreIcon = makeIcon(getApp(), fxart_mdi_menu_restore);
  new FXMenuCommand(this, catalogueText(2564), nullptr, target, IdMdiNext, 0);
  new FXMenuCommand(this, catalogueText(2565), nullptr, target, IdMdiPrev, 0);
  new FXMenuCommand(this, catalogueText(2566), restoreIcon, target, IdMdiRestore, 0);
  new FXMenuCommand(this, catalogueText(2563), minimizeIcon, target, IdMdiMinimize, 0);
  new FXMenuCommand(this, catalogueText(2562), maximizeIcon, target, IdMdiMaximize, 0);
  new FXMenuSeparator(this, 0);
  new FXMenuCommand(this, catalogueText(2561), closeIcon, target, IdMdiClose, 0);
}

FXMDIMenu::~FXMDIMenu() {
  delete closeIcon;
  delete maximizeIcon;
  delete minimizeIcon;
  delete restoreIcon;
}
