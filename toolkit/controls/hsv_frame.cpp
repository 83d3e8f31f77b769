#include "toolkit/controls/hsv_frame.h"

#include <algorithm>
#include <bit>

#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/image.h"
#include "toolkit/io/stream.h"

namespace {

constexpr FXMapEntry hsvFrameMap[] = {
    fxmapentry<&FXHsvFrame::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXHsvFrame::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
};

// The picture: owned, kept and with alpha, as it is written as 0xAABBGGRR words.
constexpr uint32_t kImageOptions = 0xCB;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXHsvFrame, FXFrame, hsvFrameMap);

FXHsvFrame::FXHsvFrame() = default;

FXHsvFrame::FXHsvFrame(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                       int32_t padRight, int32_t padTop, int32_t padBottom, int32_t imageSize)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(selector);
  image = new FXImage(getApp(), nullptr, kImageOptions, imageSize, imageSize);
}

FXHsvFrame::~FXHsvFrame() { delete image; }

void FXHsvFrame::create() {
  FXFrame::create();
  fillImage();
  image->create();
}

void FXHsvFrame::detach() {
  FXFrame::detach();
  image->detach();
}

bool FXHsvFrame::storeClamped(float& field, float wanted, float high) {
  wanted = std::clamp(wanted, 0.0f, high);
  if (wanted == field) return false;
  field = wanted;
  return true;
}

void FXHsvFrame::finishDrag(void* data) {
  ungrab();
  const bool changed = (flags & FlagChanged) != 0;
  flags &= ~uint32_t(FlagChanged | FlagPressed);
  flags |= FlagUpdate;
  if (!notifyTarget(MsgLeftButtonRelease, data) && changed) notifyTarget(MsgCommand, &hsv);
}

int32_t FXHsvFrame::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXHsvFrame::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}

void FXHsvFrame::save(FXStream& stream) const {
  FXFrame::save(stream);
  stream.saveObject(image);
  stream.save32(std::bit_cast<uint32_t>(hsv.hue));
  stream.save32(std::bit_cast<uint32_t>(hsv.saturation));
  stream.save32(std::bit_cast<uint32_t>(hsv.value));
  FXUnicodeString::save(stream, tip);
  FXUnicodeString::save(stream, help);
}

void FXHsvFrame::load(FXStream& stream) {
  FXFrame::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  delete image;
  image = static_cast<FXImage*>(object);
  for (float* field : {&hsv.hue, &hsv.saturation, &hsv.value}) {
    uint32_t bits = 0;
    stream.load32(bits);
    *field = std::bit_cast<float>(bits);
  }
  tip.clear();
  help.clear();
  FXUnicodeString::load(stream, tip);
  FXUnicodeString::load(stream, help);
}
