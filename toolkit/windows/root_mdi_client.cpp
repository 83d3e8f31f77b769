#include "toolkit/windows/root_mdi_client.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/theme.h"

FX_REGISTER_CLASS(FXRootMDIClient, FXMDIClient, nullptr);

FXRootMDIClient::FXRootMDIClient(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                 int32_t width, int32_t height)
    : FXMDIClient(parent, options, x, y, width, height) {}

FXRootMDIClient::~FXRootMDIClient() = default;

void FXRootMDIClient::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXTheme* theme = getApp()->getTheme();
  if (theme != nullptr && theme->paintRootBackground(device, this)) return;
  paint(device, rectangle);
}
