#pragma once
// The shell window's pictures of ours, embedded; the window reads them by resource name
// ("background.png", "velmora_link_16.png", "icon_operation_show_properties_16.png").

#include "toolkit/draw/embedded_art.h"

extern const FXEmbeddedArt fxart_background;
extern const FXEmbeddedArt fxart_velmora_link_16;
extern const FXEmbeddedArt fxart_icon_operation_show_properties_16;
