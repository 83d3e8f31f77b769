#include "toolkit/controls/colour/color_selector.h"

#include <bit>

#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/color_bar.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/colour/color_wheel.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/picker.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/colour_names.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/icon.h"
#include "toolkit/io/registry.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/separator.h"
#include "toolkit/layout/tab_book.h"
#include "toolkit/layout/tab_item.h"
#include "toolkit/text/catalogue_text.h"

extern const FXEmbeddedArt fxart_colour_picker;
extern const FXEmbeddedArt fxart_colour_wheel_page;
extern const FXEmbeddedArt fxart_colour_rgb_page;
extern const FXEmbeddedArt fxart_colour_hsv_page;
extern const FXEmbeddedArt fxart_colour_cmy_page;
extern const FXEmbeddedArt fxart_colour_names_page;

namespace {

// The default custom colours, ids 62 to 85 in order; some repeat.
constexpr uint32_t kCustomDefaults[FXColorSelector::CustomWells] = {
    0xffffffff, 0xff000000, 0xff0000ff, 0xff00ff00, 0xffff0000, 0xffff0000,
    0xff00ffff, 0xffffff00, 0xffff00ff, 0xff000080, 0xff008000, 0xff800000,
    0xff008080, 0xff800080, 0xff808000, 0xff808000, 0xffff00ff, 0xff000080,
    0xff008000, 0xff800000, 0xff008080, 0xff800080, 0xff808000, 0xff808000};

// Catalogue slots of the texts.
enum : int32_t {
  kAlphaSlot = 384,
  kBlueSlot = 385,
  kNamesPageSlot = 386,
  kCmyPageSlot = 387,
  kCyanSlot = 388,
  kGreenSlot = 389,
  kHsvPageSlot = 390,
  kHueSlot = 391,
  kMagentaSlot = 392,
  kRedSlot = 393,
  kRgbPageSlot = 394,
  kSaturationSlot = 395,
  kValueSlot = 396,
  kYellowSlot = 397,
  kCancelSlot = 267,
  kAcceptSlot = 300,
};

enum Icon { kPickerIcon, kWheelIcon, kRgbIcon, kHsvIcon, kCmyIcon, kNamesIcon };

const FXEmbeddedArt* const kIconArt[6] = {&fxart_colour_picker,   &fxart_colour_wheel_page,
                                          &fxart_colour_rgb_page, &fxart_colour_hsv_page,
                                          &fxart_colour_cmy_page, &fxart_colour_names_page};

constexpr uint32_t kBottomRowOptions = 0x10401;
constexpr uint32_t kButtonOptions = 0x6004;
constexpr uint32_t kAcceptOptions = 0x4006004;
constexpr uint32_t kSeparatorOptions = 0x10401;
constexpr uint32_t kWellRowOptions = 0x401;
constexpr uint32_t kCustomWellOptions = 0x10028;
constexpr uint32_t kMainRowOptions = 0xc00;
constexpr uint32_t kColumnOptions = 0x800;
constexpr uint32_t kPickerOptions = 0x6308;
constexpr uint32_t kCurrentWellOptions = 0x10900;
constexpr uint32_t kTabBookOptions = 0xc00;
constexpr uint32_t kTabItemOptions = 0x106000;
constexpr uint32_t kPageFrameOptions = 0x6c00;
constexpr uint32_t kInnerFrameOptions = 0x5c00;
constexpr uint32_t kWheelOptions = 0x320;
constexpr uint32_t kColorBarOptions = 0x8320;
constexpr uint32_t kMatrixOptions = 0x26c00;
constexpr uint32_t kFieldOptions = 0x15022;
constexpr uint32_t kSliderOptions = 0x40623;
constexpr uint32_t kListOptions = 0x200c00;
constexpr int32_t kFieldColumns = 5;

FXUnicodeString text(int32_t slot) { return fxcataloguetext(slot); }

}  // namespace

const char16_t* FXColorSelector::settingsSection() { return u"SETTINGS"; }

FXUnicodeString FXColorSelector::wellKey(int32_t index) {
  const char16_t key[] = {u'w', u'e', u'l', u'l', char16_t(u'a' + index), 0};
  return FXUnicodeString::fromUtf16(key);
}

FXColorSelector::FXColorSelector() = default;

FXColorSelector::FXColorSelector(FXComposite* parent, FXObject* target, uint32_t selector,
                                 uint32_t options, int32_t x, int32_t y, int32_t width,
                                 int32_t height)
    : FXPacker(parent, options, x, y, width, height, 4, 4, 4, 4, 4, 4) {
  setTarget(target);
  setSelector(selector);
  for (size_t i = 0; i < icons.size(); ++i)
    icons[i] = getApp()->loadIcon(kIconArt[i]->bytes, kIconArt[i]->size, 0, 0xff000000u, 0);
  buildBottomRow();
  new FXHorizontalSeparator(this, kSeparatorOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* wellRow = new FXHorizontalFrame(this, kWellRowOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int32_t i = 0; i < CustomWells; ++i)
    colorwells[size_t(i)] = new FXColorWell(wellRow, kCustomDefaults[i], this,
                                            IdCustomFirst + uint32_t(i), kCustomWellOptions, 0, 0,
                                            0, 0, 2, 2, 2, 2);
  buildMainRow();
  buildWheelPage();
  const int32_t rgbLabels[3] = {kRedSlot, kGreenSlot, kBlueSlot};
  buildSliderPage(kRgbPageSlot, icons[kRgbIcon], rgbLabels, IdRedField, IdRedSlider, 255, 255);
  const int32_t hsvLabels[3] = {kHueSlot, kSaturationSlot, kValueSlot};
  buildSliderPage(kHsvPageSlot, icons[kHsvIcon], hsvLabels, IdHueField, IdHueSlider, 360, 1000);
  const int32_t cmyLabels[3] = {kCyanSlot, kMagentaSlot, kYellowSlot};
  buildSliderPage(kCmyPageSlot, icons[kCmyIcon], cmyLabels, IdCyanField, IdCyanSlider, 255, 255);
  buildNamePage();
  showCurrent();
  accept->setFocus();
}

FXColorSelector::~FXColorSelector() {
  for (FXIcon*& icon : icons) {
    if (icon != nullptr) getApp()->releaseObject(icon);
    icon = nullptr;
  }
}

void FXColorSelector::buildBottomRow() {
  auto* row = new FXHorizontalFrame(this, kBottomRowOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  cancel = new FXButton(row, text(kCancelSlot), nullptr, nullptr, 0, kButtonOptions, 0, 0, 0, 0,
                        20, 20, 2, 2);
  accept = new FXButton(row, text(kAcceptSlot), nullptr, nullptr, 0, kAcceptOptions, 0, 0, 0, 0,
                        20, 20, 2, 2);
}

void FXColorSelector::buildMainRow() {
  auto* row = new FXHorizontalFrame(this, kMainRowOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* column = new FXVerticalFrame(row, kColumnOptions, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXPicker(column, FXUnicodeString::fromUtf16(u"\tPick color"), icons[kPickerIcon], this,
               IdColorPick, kPickerOptions, 0, 0, 56, 32, 2, 2, 2, 2);
  well = new FXColorWell(column, 0xffffffffu, this, IdWell, kCurrentWellOptions, 0, 0, 0, 64, 2, 2,
                         2, 2);
  panels = new FXTabBook(row, this, IdActivePane, kTabBookOptions, 0, 0, 0, 0, 4, 4, 4, 4);
}

void FXColorSelector::buildWheelPage() {
  new FXTabItem(panels, text(kHsvPageSlot), icons[kWheelIcon], kTabItemOptions, 0, 0, 0, 0, 6, 6,
                2, 2);
  auto* frame =
      new FXHorizontalFrame(panels, kPageFrameOptions, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  wheel = new FXColorWheel(frame, this, IdWheel, kWheelOptions, 0, 0, 104, 104, 1, 1, 1, 1);
  wheelbar = new FXColorBar(frame, this, IdColorBar, kColorBarOptions, 0, 0, 30, 104, 1, 1, 1, 1);
}

// The three slider pages share their alpha row's ids; each page keeps its own controls.
void FXColorSelector::buildSliderPage(int32_t titleSlot, FXIcon* icon,
                                      const int32_t labelSlots[3], uint32_t firstField,
                                      uint32_t firstSlider, int32_t limit, int32_t wideLimit) {
  new FXTabItem(panels, text(titleSlot), icon, kTabItemOptions, 0, 0, 0, 0, 6, 6, 2, 2);
  auto* matrix = new FXMatrix(panels, 3, kMatrixOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  std::array<FXSlider*, 4>& sliders =
      firstSlider == IdRedSlider ? rgbaslider : firstSlider == IdHueSlider ? hsvaslider : cmyslider;
  std::array<FXTextField*, 4>& fields =
      firstField == IdRedField ? rgbatext : firstField == IdHueField ? hsvatext : cmytext;
  for (size_t row = 0; row < 4; ++row) {
    const bool alpha = row == 3;
    auto* label = new FXLabel(matrix, text(alpha ? kAlphaSlot : labelSlots[row]), nullptr, 0, 0,
                              0, 0, 0, 2, 2, 2, 2);
    if (alpha) {
      label->setTarget(this);
      label->setSelector(IdAlphaLabel);
    }
    fields[row] = new FXTextField(matrix, kFieldColumns, this,
                                  alpha ? IdAlphaField : firstField + uint32_t(row), kFieldOptions,
                                  0, 0, 0, 0, 2, 2, 2, 2);
    sliders[row] = new FXSlider(matrix, this, alpha ? IdAlphaSlider : firstSlider + uint32_t(row),
                                kSliderOptions, 0, 0, 0, 0, 0, 0, 0, 0);
    sliders[row]->setRange(0, alpha ? 255 : row == 0 ? limit : wideLimit);
  }
}

void FXColorSelector::buildNamePage() {
  new FXTabItem(panels, text(kNamesPageSlot), icons[kNamesIcon], kTabItemOptions, 0, 0, 0, 0, 6, 6,
                2, 2);
  auto* outer = new FXVerticalFrame(panels, kPageFrameOptions, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  auto* inner = new FXVerticalFrame(outer, kInnerFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new FXList(inner, 0, this, IdColorList, kListOptions);
  fillNames();
}

void FXColorSelector::fillNames() {
  fxnamedcolorsinit();
  for (const FXNamedColor& named : fxnamedcolors)
    list->appendItem(FXUnicodeString::fromUtf16(named.name));
}

// Out-of-range pages in the settings file (outside input) fall back to the first page.
void FXColorSelector::create() {
  FXPacker::create();
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(settingsSection());
  for (int32_t i = 0; i < CustomWells; ++i)
    colorwells[size_t(i)]->changeColor(
        registry->readColorEntry(section, wellKey(i), kCustomDefaults[i]));
  int32_t page =
      registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"activecolorpane"), 0);
  if (page < 0 || page >= Pages) page = 0;
  panels->setCurrent(page, false);
}

void FXColorSelector::changeColor(uint32_t colour) {
  if (colour == well->getColor()) return;
  takeColor(colour);
  well->changeColor(colour);
}

void FXColorSelector::takeColor(uint32_t colour) {
  for (int i = 0; i < 4; ++i)
    rgba[size_t(i)] = float((colour >> (8 * i)) & 0xFF) * 0.003921568859368563f;
  updateHsv();
}

void FXColorSelector::updateHsv() {
  fxrgb_to_hsv(hsva[0], hsva[1], hsva[2], rgba[0], rgba[1], rgba[2]);
  hsva[3] = rgba[3];
}

void FXColorSelector::updateRgb() {
  fxhsv_to_rgb(rgba[0], rgba[1], rgba[2], hsva[0], hsva[1], hsva[2]);
}

uint32_t FXColorSelector::currentColor() const { return well->getColor(); }

bool FXColorSelector::keepsOpaque() const { return well->keepsOpaque(); }

void FXColorSelector::setKeepOpaque(bool opaque) {
  well->setKeepOpaque(opaque);
  if (opaque) changeColor(currentColor() | 0xff000000u);
}

uint32_t FXColorSelector::opaqueIfKept(uint32_t colour) const {
  return keepsOpaque() ? colour | 0xff000000u : colour;
}

void FXColorSelector::showCurrent() {
  uint32_t colour = 0;
  for (int i = 0; i < 4; ++i)
    colour |= (uint32_t(int32_t(rgba[size_t(i)] * 255.0f)) & 0xFF) << (8 * i);
  well->changeColor(colour);
}

namespace {

template <typename Pointer>
void saveAll(FXStream& stream, const Pointer* objects, size_t count) {
  for (size_t i = 0; i < count; ++i) stream.saveObject(objects[i]);
}

template <typename Pointer>
void loadAll(FXStream& stream, Pointer* objects, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    FXObject* object = nullptr;
    stream.loadObject(object);
    objects[i] = static_cast<Pointer>(object);
  }
}

}  // namespace

void FXColorSelector::save(FXStream& stream) const {
  FXPacker::save(stream);
  stream.saveObject(panels);
  stream.saveObject(well);
  stream.saveObject(list);
  stream.saveObject(wheelbar);
  stream.saveObject(wheel);
  for (const auto* sliders : {&rgbaslider, &hsvaslider, &cmyslider})
    saveAll(stream, sliders->data(), sliders->size());
  for (const auto* fields : {&rgbatext, &hsvatext, &cmytext})
    saveAll(stream, fields->data(), fields->size());
  saveAll(stream, colorwells.data(), colorwells.size());
  saveAll(stream, icons.data(), icons.size());
  stream.saveObject(accept);
  stream.saveObject(cancel);
  for (const auto* model : {&rgba, &hsva})
    for (float component : *model) stream.save32(std::bit_cast<uint32_t>(component));
}

void FXColorSelector::load(FXStream& stream) {
  FXPacker::load(stream);
  loadAll(stream, &panels, 1);
  loadAll(stream, &well, 1);
  loadAll(stream, &list, 1);
  loadAll(stream, &wheelbar, 1);
  loadAll(stream, &wheel, 1);
  for (auto* sliders : {&rgbaslider, &hsvaslider, &cmyslider})
    loadAll(stream, sliders->data(), sliders->size());
  for (auto* fields : {&rgbatext, &hsvatext, &cmytext})
    loadAll(stream, fields->data(), fields->size());
  loadAll(stream, colorwells.data(), colorwells.size());
  loadAll(stream, icons.data(), icons.size());
  loadAll(stream, &accept, 1);
  loadAll(stream, &cancel, 1);
  for (auto* model : {&rgba, &hsva}) {
    for (float& component : *model) {
      uint32_t bits = 0;
      stream.load32(bits);
      component = std::bit_cast<float>(bits);
    }
  }
}
