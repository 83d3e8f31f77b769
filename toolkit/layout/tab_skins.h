#pragma once
// The skinned look of the tab items and the tab frame: pictures of ours embedded at build time
// (layout/art/make_tab_skins.py), made into created icons the first time a tab needs them and
// kept for the rest of the run. GUI thread only.

#include <cstdint>

#include "toolkit/draw/embedded_art.h"

class FXApp;
class FXIcon;
class FXPaintDevice;
struct FXRectangle;

// Four 18 x 18 tab states stacked: 0 normal, 1 under the pointer, 2 current, 3 disabled.
extern const FXEmbeddedArt fxart_tab_item_skin;
// The 48 x 48 page panel.
extern const FXEmbeddedArt fxart_tab_frame_skin;

// The created icon of a skin for the application, transparent colour 0xff000000.
FXIcon* fxtabskin(FXApp* application, const FXEmbeddedArt& art);

// Stretches the `source` part of the skin over (0, 0, width, height), corners unscaled, in the
// device's current colours.
void fxdrawtabskin(FXPaintDevice* device, const FXEmbeddedArt& art, const FXRectangle& source,
                   int32_t width, int32_t height);
