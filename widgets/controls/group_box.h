#pragma once
// The collapsible panel of the side bar: a packer under a 21-pixel title bar with a title and a
// fold button. A click on the title bar folds the panel to its title bar or unfolds it with a
// 500 ms sliding animation (fading too in the skinned look on displays deeper than 8 bits),
// run inside the call that changed the state; the folded state is kept in the settings under
// the window's settings name. Two looks: classic (white bar, drawn chevrons) and skinned (skin
// pictures shared by all boxes while any is created). Owns its children and its kept pictures.
// GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"

class FXFont;
class FXImage;

class FXVGroupBox : public FXPacker {
  FX_CLASS(FXVGroupBox)

 public:
  // boxState bits.
  enum : uint32_t {
    BoxHot = 0x2,
    BoxPressed = 0x4,
    BoxCollapsed = 0x8,
  };
  // The title bar's height, the title skin's height.
  static constexpr int32_t TitleHeight = 21;
  static constexpr int32_t AnimationMs = 500;
  static constexpr uint32_t TitleColour = 0xffc65d21;
  static constexpr uint32_t HotTitleColour = 0xffff8e42;
  // Window flag: the animation is running.
  static constexpr uint32_t FlagAnimating = FlagRecalc;
  // Option: shown only while any child is shown.
  static constexpr uint32_t GroupBoxFollowChildren = 0x10000;

  FXVGroupBox();
  FXVGroupBox(FXComposite* parent, const FXUnicodeString& title, uint32_t options, int32_t x = 0,
              int32_t y = 0, int32_t width = 0, int32_t height = 0, int32_t padLeft = 0,
              int32_t padRight = 0, int32_t padTop = 0, int32_t padBottom = 0,
              int32_t hSpacing = 0, int32_t vSpacing = 0);
  ~FXVGroupBox() override;

  void create() override;
  void destroy() override;
  void layout() override;
  void paintTree(const FXRectangle& rectangle, FXPaintDevice* device = nullptr) override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  bool routesKeys() const override;
  void writeSettings() override;
  bool readSettings() override;

  // Drops the kept title bar and schedules its repaint.
  void repaintTitleBar();
  // Applies a new state: cursors, repaint, and the animation when the folded bit changes.
  void setBoxState(uint32_t state);
  uint32_t getBoxState() const { return boxState; }
  const FXUnicodeString& getTitle() const { return title; }
  void setTitleBarColor(uint32_t colour) { titleBarColor = colour; }
  uint32_t getTitleBarColor() const { return titleBarColor; }
  bool isAnimating() const { return (flags & FlagAnimating) != 0; }

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);

 private:
  static bool onTitleBar(int32_t y) { return 0 < y && y < TitleHeight; }
  void dropCaches();
  void tellChildren(bool active);
  void animate(bool collapsing);
  void paintClassicTitle(FXPaintDevice* device);
  void paintChevrons(FXPaintDevice* device, int32_t right, int32_t top);
  void paintTitleText(FXPaintDevice* device, bool opaque);
  void makeTitleCache();
  void paintSkinnedBody(FXPaintDevice* device, const FXRectangle& rectangle);

  FXUnicodeString title;
  FXFont* titleFont = nullptr;
  uint32_t titleBarColor = 0xffffffff;
  FXImage* titleCache = nullptr;
  FXImage* bodyCache = nullptr;
  uint32_t boxState = 0;
  bool sharedTaken = false;
};
