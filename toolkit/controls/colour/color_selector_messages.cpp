// The colour selector's message map: every edit updates RGBA and HSVA from the control used,
// shows the colour in the current well and publishes it; update requests pull each control's
// state from the two models.

#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/colour/colour_data.h"
#include "toolkit/controls/color_bar.h"
#include "toolkit/controls/colour/color_selector.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/colour/color_wheel.h"
#include "toolkit/controls/picker.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/colour_names.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/registry.h"
#include "toolkit/windows/root_window.h"

namespace {

using Self = FXColorSelector;

constexpr FXMapEntry colorSelectorMap[] = {
    fxmaprange<&Self::onCmdRGBSlider>(MsgCommand, Self::IdRedSlider, Self::IdRedSlider + 2),
    fxmaprange<&Self::onCmdRGBSlider>(MsgChanged, Self::IdRedSlider, Self::IdRedSlider + 2),
    fxmaprange<&Self::onUpdRGBSlider>(MsgUpdate, Self::IdRedSlider, Self::IdRedSlider + 2),
    fxmaprange<&Self::onCmdRGBText>(MsgCommand, Self::IdRedField, Self::IdRedField + 2),
    fxmaprange<&Self::onUpdRGBText>(MsgUpdate, Self::IdRedField, Self::IdRedField + 2),
    fxmaprange<&Self::onCmdHSVSlider>(MsgCommand, Self::IdHueSlider, Self::IdHueSlider + 2),
    fxmaprange<&Self::onCmdHSVSlider>(MsgChanged, Self::IdHueSlider, Self::IdHueSlider + 2),
    fxmaprange<&Self::onUpdHSVSlider>(MsgUpdate, Self::IdHueSlider, Self::IdHueSlider + 2),
    fxmaprange<&Self::onCmdHSVText>(MsgCommand, Self::IdHueField, Self::IdHueField + 2),
    fxmaprange<&Self::onUpdHSVText>(MsgUpdate, Self::IdHueField, Self::IdHueField + 2),
    fxmaprange<&Self::onCmdCMYSlider>(MsgCommand, Self::IdCyanSlider, Self::IdCyanSlider + 2),
    fxmaprange<&Self::onCmdCMYSlider>(MsgChanged, Self::IdCyanSlider, Self::IdCyanSlider + 2),
    fxmaprange<&Self::onUpdCMYSlider>(MsgUpdate, Self::IdCyanSlider, Self::IdCyanSlider + 2),
    fxmaprange<&Self::onCmdCMYText>(MsgCommand, Self::IdCyanField, Self::IdCyanField + 2),
    fxmaprange<&Self::onUpdCMYText>(MsgUpdate, Self::IdCyanField, Self::IdCyanField + 2),
    fxmapentry<&Self::onCmdWheel>(MsgCommand, Self::IdWheel),
    fxmapentry<&Self::onCmdWheel>(MsgChanged, Self::IdWheel),
    fxmapentry<&Self::onUpdWheel>(MsgUpdate, Self::IdWheel),
    fxmapentry<&Self::onCmdColorBar>(MsgCommand, Self::IdColorBar),
    fxmapentry<&Self::onCmdColorBar>(MsgChanged, Self::IdColorBar),
    fxmapentry<&Self::onUpdColorBar>(MsgUpdate, Self::IdColorBar),
    fxmapentry<&Self::onCmdList>(MsgCommand, Self::IdColorList),
    fxmapentry<&Self::onChgWell>(MsgChanged, Self::IdWell),
    fxmapentry<&Self::onCmdWell>(MsgCommand, Self::IdWell),
    fxmapentry<&Self::onCmdColor>(MsgCommand, Self::IdColor),
    fxmapentry<&Self::onCmdColor>(MsgChanged, Self::IdColor),
    fxmapentry<&Self::onCmdActivePane>(MsgCommand, Self::IdActivePane),
    fxmapentry<&Self::onCmdAlphaSlider>(MsgCommand, Self::IdAlphaSlider),
    fxmapentry<&Self::onCmdAlphaSlider>(MsgChanged, Self::IdAlphaSlider),
    fxmapentry<&Self::onUpdAlphaSlider>(MsgUpdate, Self::IdAlphaSlider),
    fxmapentry<&Self::onCmdAlphaText>(MsgCommand, Self::IdAlphaField),
    fxmapentry<&Self::onUpdAlphaText>(MsgUpdate, Self::IdAlphaField),
    fxmapentry<&Self::onUpdAlphaLabel>(MsgUpdate, Self::IdAlphaLabel),
    fxmapentry<&Self::onCmdColorPick>(MsgCommand, Self::IdColorPick),
    fxmaprange<&Self::onChgCustomWell>(MsgChanged, Self::IdCustomFirst, Self::IdCustomLast),
    fxmaprange<&Self::onCmdCustomWell>(MsgCommand, Self::IdCustomFirst, Self::IdCustomLast),
    fxmapentry<&Self::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
};

// A byte from 0 to 255 to a component from 0 to 1 (32-bit arithmetic, as stored); the alpha
// field's real value uses its own factor.
constexpr float kByteToUnit = 0.003921568859368563f;
constexpr double kAlphaFieldFactor = 0.003921568627;
// Per hue, saturation and value: slider steps and field units to the model, and back.
constexpr float kHsvSliderToModel[3] = {1.0f, 0.001f, 0.001f};
constexpr float kHsvFieldToModel[3] = {1.0f, 0.01f, 0.01f};
constexpr float kHsvModelToSlider[3] = {1.0f, 1000.0f, 1000.0f};
constexpr float kHsvModelToField[3] = {1.0f, 100.0f, 100.0f};

size_t indexFrom(uint32_t selector, uint32_t first) { return size_t(fxselid(selector) - first); }

int32_t senderInt(FXObject* sender, FXObject* self) {
  int32_t value = 0;
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  return value;
}

float fieldNumber(FXObject* sender) {
  return static_cast<FXTextField*>(sender)->getText().toFloat();
}

int32_t setSenderInt(FXObject* sender, FXObject* self, int32_t value) {
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  return 1;
}

// One decimal, as the fields show their numbers.
int32_t setSenderText(FXObject* sender, FXObject* self, float value) {
  FXUnicodeString shown;
  shown.format(u"%.*f", 1, double(value));
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdSetStringValue), &shown);
  return 1;
}

void showOrHide(FXObject* sender, FXObject* self, bool shown) {
  sender->handle(self, fxsel(MsgCommand, shown ? FXWindow::IdShow : FXWindow::IdHide), nullptr);
}

}  // namespace

FX_REGISTER_CLASS(FXColorSelector, FXPacker, colorSelectorMap);

int32_t FXColorSelector::publish(uint32_t type) {
  return handle(this, fxsel(type, IdColor), fxcolordata(currentColor()));
}

int32_t FXColorSelector::onCmdColor(FXObject*, uint32_t selector, void*) {
  return notifyTarget(fxseltype(selector), fxcolordata(currentColor()));
}

int32_t FXColorSelector::onCmdRGBSlider(FXObject* sender, uint32_t selector, void*) {
  rgba[indexFrom(selector, IdRedSlider)] = float(senderInt(sender, this)) * kByteToUnit;
  updateHsv();
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdRGBSlider(FXObject* sender, uint32_t selector, void*) {
  return setSenderInt(sender, this, int32_t(rgba[indexFrom(selector, IdRedSlider)] * 255.0f));
}

int32_t FXColorSelector::onCmdRGBText(FXObject* sender, uint32_t selector, void*) {
  rgba[indexFrom(selector, IdRedField)] = fieldNumber(sender) * kByteToUnit;
  updateHsv();
  showCurrent();
  return publish(MsgCommand);
}

int32_t FXColorSelector::onUpdRGBText(FXObject* sender, uint32_t selector, void*) {
  return setSenderText(sender, this, rgba[indexFrom(selector, IdRedField)] * 255.0f);
}

int32_t FXColorSelector::onCmdHSVSlider(FXObject* sender, uint32_t selector, void*) {
  const size_t i = indexFrom(selector, IdHueSlider);
  hsva[i] = float(senderInt(sender, this)) * kHsvSliderToModel[i];
  updateRgb();
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdHSVSlider(FXObject* sender, uint32_t selector, void*) {
  const size_t i = indexFrom(selector, IdHueSlider);
  return setSenderInt(sender, this, int32_t(hsva[i] * kHsvModelToSlider[i]));
}

int32_t FXColorSelector::onCmdHSVText(FXObject* sender, uint32_t selector, void*) {
  const size_t i = indexFrom(selector, IdHueField);
  hsva[i] = fieldNumber(sender) * kHsvFieldToModel[i];
  updateRgb();
  showCurrent();
  return publish(MsgCommand);
}

int32_t FXColorSelector::onUpdHSVText(FXObject* sender, uint32_t selector, void*) {
  const size_t i = indexFrom(selector, IdHueField);
  return setSenderText(sender, this, hsva[i] * kHsvModelToField[i]);
}

int32_t FXColorSelector::onCmdCMYSlider(FXObject* sender, uint32_t selector, void*) {
  rgba[indexFrom(selector, IdCyanSlider)] = 1.0f - float(senderInt(sender, this)) * kByteToUnit;
  updateHsv();
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdCMYSlider(FXObject* sender, uint32_t selector, void*) {
  return setSenderInt(sender, this,
                      int32_t(255.0f - rgba[indexFrom(selector, IdCyanSlider)] * 255.0f));
}

int32_t FXColorSelector::onCmdCMYText(FXObject* sender, uint32_t selector, void*) {
  rgba[indexFrom(selector, IdCyanField)] = 1.0f - fieldNumber(sender) * kByteToUnit;
  updateHsv();
  showCurrent();
  return publish(MsgCommand);
}

int32_t FXColorSelector::onUpdCMYText(FXObject* sender, uint32_t selector, void*) {
  return setSenderText(sender, this, 255.0f - rgba[indexFrom(selector, IdCyanField)] * 255.0f);
}

int32_t FXColorSelector::onCmdAlphaSlider(FXObject* sender, uint32_t selector, void*) {
  rgba[3] = hsva[3] = float(senderInt(sender, this)) * kByteToUnit;
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdAlphaSlider(FXObject* sender, uint32_t, void*) {
  if (keepsOpaque()) {
    showOrHide(sender, this, false);
    return 1;
  }
  setSenderInt(sender, this, int32_t(rgba[3] * 255.0f));
  showOrHide(sender, this, true);
  return 1;
}

int32_t FXColorSelector::onCmdAlphaText(FXObject* sender, uint32_t, void*) {
  double value = 0.0;
  sender->handle(this, fxsel(MsgCommand, FXWindow::IdGetRealValue), &value);
  rgba[3] = hsva[3] = float(value * kAlphaFieldFactor);
  showCurrent();
  return publish(MsgCommand);
}

int32_t FXColorSelector::onUpdAlphaText(FXObject* sender, uint32_t, void*) {
  if (keepsOpaque()) {
    showOrHide(sender, this, false);
    return 1;
  }
  setSenderText(sender, this, rgba[3] * 255.0f);
  showOrHide(sender, this, true);
  return 1;
}

int32_t FXColorSelector::onUpdAlphaLabel(FXObject* sender, uint32_t, void*) {
  showOrHide(sender, this, !keepsOpaque());
  return 1;
}

int32_t FXColorSelector::onCmdWheel(FXObject*, uint32_t selector, void*) {
  hsva[0] = wheel->getHue();
  hsva[1] = wheel->getSat();
  updateRgb();
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdWheel(FXObject*, uint32_t, void*) {
  wheel->changeHue(hsva[0]);
  wheel->changeSat(hsva[1]);
  return 1;
}

int32_t FXColorSelector::onCmdColorBar(FXObject*, uint32_t selector, void*) {
  hsva[0] = wheelbar->getHue();
  hsva[1] = wheelbar->getSat();
  hsva[2] = wheelbar->getVal();
  updateRgb();
  showCurrent();
  return publish(fxseltype(selector));
}

int32_t FXColorSelector::onUpdColorBar(FXObject*, uint32_t, void*) {
  wheelbar->setHue(hsva[0]);
  wheelbar->setSat(hsva[1]);
  wheelbar->setVal(hsva[2]);
  return 1;
}

int32_t FXColorSelector::onCmdList(FXObject*, uint32_t, void* data) {
  const intptr_t index = reinterpret_cast<intptr_t>(data);
  if (index < 0 || index >= kNamedColorCount) return 1;
  takeColor(opaqueIfKept(fxnamedcolors[index].color));
  showCurrent();
  return publish(MsgCommand);
}

int32_t FXColorSelector::onChgWell(FXObject*, uint32_t, void* data) {
  takeColor(opaqueIfKept(fxdatacolor(data)));
  return 1;
}

int32_t FXColorSelector::onCmdWell(FXObject*, uint32_t, void*) { return publish(MsgCommand); }

int32_t FXColorSelector::onCmdColorPick(FXObject*, uint32_t, void* data) {
  // The root's context with the windows over it: what the screen shows. Screen pixels are
  // opaque; the device answers them without alpha.
  const auto* point = static_cast<const FXPickedPoint*>(data);
  const std::unique_ptr<FXPaintDevice> screen = FXPaintDevice::forWindow(getApp()->getRootWindow());
  screen->clipChildren(false);
  changeColor(screen->pixelAt(point->x, point->y) | 0xff000000u);
  return publish(MsgCommand);
}

int32_t FXColorSelector::onChgCustomWell(FXObject*, uint32_t selector, void* data) {
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return 1;
  registry->writeColorEntry(FXUnicodeString::fromUtf16(settingsSection()),
                            wellKey(int32_t(indexFrom(selector, IdCustomFirst))), fxdatacolor(data));
  return 1;
}

int32_t FXColorSelector::onCmdCustomWell(FXObject*, uint32_t, void* data) {
  changeColor(opaqueIfKept(fxdatacolor(data)));
  return publish(MsgCommand);
}

int32_t FXColorSelector::onCmdActivePane(FXObject*, uint32_t, void* data) {
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return 1;
  registry->writeIntEntry(FXUnicodeString::fromUtf16(settingsSection()),
                          FXUnicodeString::fromUtf16(u"activecolorpane"),
                          int32_t(reinterpret_cast<intptr_t>(data)));
  return 1;
}

int32_t FXColorSelector::onCmdSetValue(FXObject*, uint32_t, void* data) {
  changeColor(fxdatacolor(data));
  return 1;
}
