#pragma once
// The panel that edits one colour with alpha five ways: a hue and saturation wheel with a value
// bar, red/green/blue, hue/saturation/value and cyan/magenta/yellow sliders with fields, and the
// named colours. A screen picker, the current colour's well and 24 custom wells (kept in the
// registry's "SETTINGS" section as "wella".."wellx") sit beside them, with accept and cancel
// buttons that the dialog connects. Every edit keeps the RGBA and HSVA models in step, shows the
// colour in the current well and tells the target (MsgChanged while the user works, MsgCommand
// when an action completes, the colour word as data). The parent owns the selector. GUI thread
// only.

#include <array>
#include <cstdint>

#include "toolkit/layout/packer.h"

class FXButton;
class FXColorBar;
class FXColorWell;
class FXColorWheel;
class FXIcon;
class FXLabel;
class FXList;
class FXSlider;
class FXTabBook;
class FXTextField;

class FXColorSelector : public FXPacker {
  FX_CLASS(FXColorSelector)

 public:
  // The custom wells' ids run from IdCustomFirst to IdCustomLast.
  static constexpr uint32_t IdCustomFirst = 62;
  static constexpr uint32_t IdCustomLast = 85;
  static constexpr uint32_t IdRedSlider = 87;
  static constexpr uint32_t IdRedField = 90;
  static constexpr uint32_t IdHueSlider = 93;
  static constexpr uint32_t IdHueField = 96;
  static constexpr uint32_t IdCyanSlider = 99;
  static constexpr uint32_t IdCyanField = 102;
  static constexpr uint32_t IdWheel = 105;
  static constexpr uint32_t IdColorBar = 106;
  static constexpr uint32_t IdColorList = 107;
  static constexpr uint32_t IdWell = 108;
  static constexpr uint32_t IdColor = 109;
  static constexpr uint32_t IdActivePane = 110;
  static constexpr uint32_t IdAlphaSlider = 111;
  static constexpr uint32_t IdAlphaField = 112;
  static constexpr uint32_t IdAlphaLabel = 113;
  static constexpr uint32_t IdColorPick = 114;
  static constexpr int32_t CustomWells = 24;
  static constexpr int32_t Pages = 5;

  // Object loading.
  FXColorSelector();
  FXColorSelector(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                  int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXColorSelector() override;
  FXColorSelector(const FXColorSelector&) = delete;
  FXColorSelector& operator=(const FXColorSelector&) = delete;

  void create() override;
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  void changeColor(uint32_t colour);
  uint32_t currentColor() const;
  bool keepsOpaque() const;
  void setKeepOpaque(bool opaque);
  // The current well shows the colour made from RGBA.
  void showCurrent();

  FXButton* acceptButton() const { return accept; }
  FXButton* cancelButton() const { return cancel; }
  FXTabBook* tabBook() const { return panels; }
  FXColorWell* currentWell() const { return well; }
  FXColorWell* customWell(int32_t index) const { return colorwells[size_t(index)]; }
  FXColorWheel* colorWheel() const { return wheel; }
  FXColorBar* colorBar() const { return wheelbar; }
  FXList* colorList() const { return list; }
  // Each page's sliders and fields, the alpha row's last.
  const std::array<FXSlider*, 4>& rgbSliders() const { return rgbaslider; }
  const std::array<FXSlider*, 4>& hsvSliders() const { return hsvaslider; }
  const std::array<FXSlider*, 4>& cmySliders() const { return cmyslider; }
  const std::array<FXTextField*, 4>& rgbFields() const { return rgbatext; }
  const std::array<FXTextField*, 4>& hsvFields() const { return hsvatext; }
  const std::array<FXTextField*, 4>& cmyFields() const { return cmytext; }
  const std::array<float, 4>& getRgba() const { return rgba; }
  const std::array<float, 4>& getHsva() const { return hsva; }

  // The registry's section and keys.
  static const char16_t* settingsSection();
  static FXUnicodeString wellKey(int32_t index);

  int32_t onCmdWell(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgWell(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRGBSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdRGBSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRGBText(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdRGBText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHSVSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdHSVSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHSVText(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdHSVText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCMYSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCMYSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCMYText(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCMYText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAlphaSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAlphaSlider(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAlphaText(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAlphaText(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAlphaLabel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdWheel(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdWheel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColorBar(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdColorBar(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdList(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColorPick(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgCustomWell(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCustomWell(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdActivePane(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColor(FXObject* sender, uint32_t selector, void* data);

 private:
  void buildBottomRow();
  void buildMainRow();
  void buildWheelPage();
  void buildSliderPage(int32_t titleSlot, FXIcon* icon, const int32_t labelSlots[3],
                       uint32_t firstField, uint32_t firstSlider, int32_t limit, int32_t wideLimit);
  void buildNamePage();
  void fillNames();
  // Takes a colour word into RGBA and HSVA (the current well untouched).
  void takeColor(uint32_t colour);
  // HSVA's hue, saturation and value from RGBA; alpha copied.
  void updateHsv();
  void updateRgb();
  // Sends itself `type` with IdColor and the current colour, which passes it to the target.
  int32_t publish(uint32_t type);
  uint32_t opaqueIfKept(uint32_t colour) const;

  FXTabBook* panels = nullptr;
  FXColorWell* well = nullptr;
  FXList* list = nullptr;
  FXColorBar* wheelbar = nullptr;
  FXColorWheel* wheel = nullptr;
  std::array<FXSlider*, 4> rgbaslider{};
  std::array<FXTextField*, 4> rgbatext{};
  std::array<FXSlider*, 4> hsvaslider{};
  std::array<FXTextField*, 4> hsvatext{};
  std::array<FXSlider*, 4> cmyslider{};
  std::array<FXTextField*, 4> cmytext{};
  std::array<FXColorWell*, CustomWells> colorwells{};
  std::array<FXIcon*, 6> icons{};
  FXButton* accept = nullptr;
  FXButton* cancel = nullptr;
  std::array<float, 4> rgba{0.0f, 0.0f, 0.0f, 1.0f};
  std::array<float, 4> hsva{360.0f, 0.0f, 0.0f, 1.0f};
};
