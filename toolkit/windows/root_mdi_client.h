#pragma once
// The MDI client over the whole screen that holds the frames of every top-level window. It never
// scrolls and pulls frames back into view when the screen shrinks; the theme may draw the desktop
// behind the frames. Made and owned by the root window. GUI thread only.

#include "toolkit/mdi/mdi_client.h"

class FXRootMDIClient : public FXMDIClient {
  FX_CLASS(FXRootMDIClient)

 public:
  // No scroll bars, content forced to the visible size, children pulled back into view.
  static constexpr uint32_t RootClientOptions = 0x78000;
  // The desktop's colour word when the theme does not draw one.
  static constexpr uint32_t DesktopColour = 0xFFA56E3A;

  FXRootMDIClient() = default;
  FXRootMDIClient(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                  int32_t height);
  ~FXRootMDIClient() override;

  // The theme's desktop first; the back colour when it declines.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
};
