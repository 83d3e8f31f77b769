#pragma once
// A theme for the tests of the theme's hooks: it records the hooks it is asked and answers as the
// test sets, and a guard that puts it in place of the application's theme for one scope.

#include <cstdint>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/theme.h"

namespace fxtest {

struct MarkCall {
  FXWindow* button;
  int32_t kind;
  int32_t value;
  friend bool operator==(const MarkCall&, const MarkCall&) = default;
};

struct EtchedFrameCall {
  FXPaintDevice* device;
  int32_t x, y, w, h;
  friend bool operator==(const EtchedFrameCall&, const EtchedFrameCall&) = default;
};

// Answers 15 for the check buttons' indicator and 11 for the radio buttons', paints every mark,
// tracks hover, and paints the etched frames when `paintsEtchedFrames` says so.
class RecordingTheme : public FXTheme {
 public:
  bool markBoxSize(int32_t& size, int32_t flag) override {
    size = flag == 1 ? 15 : 11;
    return true;
  }
  bool paintMark(FXPaintDevice*, FXWindow* button, int32_t check, int32_t state) override {
    marks.push_back({button, check, state});
    return true;
  }
  bool paintEtchedFrame(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) override {
    etchedFrames.push_back({dc, x, y, w, h});
    return paintsEtchedFrames;
  }
  bool repaintOnFocus(void*) override { return true; }

  std::vector<MarkCall> marks;
  std::vector<EtchedFrameCall> etchedFrames;
  bool paintsEtchedFrames = true;
};

// Puts a theme in place of the application's own while it lives.
class InstalledTheme {
 public:
  InstalledTheme(FXApp& app, FXTheme& theme)
      : core(app.getCore()), previous(core->swapTheme(&theme)) {}
  ~InstalledTheme() { core->swapTheme(previous); }
  InstalledTheme(const InstalledTheme&) = delete;
  InstalledTheme& operator=(const InstalledTheme&) = delete;

 private:
  FXAppCore* core;
  FXTheme* previous;
};

// Chooses a paint operation while it lives.
class PaintChoiceGuard {
 public:
  explicit PaintChoiceGuard(FXPaintChoice choice) : previous(fxpaintchoice()) {
    fxsetpaintchoice(choice);
  }
  ~PaintChoiceGuard() { fxsetpaintchoice(previous); }
  PaintChoiceGuard(const PaintChoiceGuard&) = delete;
  PaintChoiceGuard& operator=(const PaintChoiceGuard&) = delete;

 private:
  FXPaintChoice previous;
};

// A theme in place under the themed paint operation while it lives.
class ThemedPainting {
 public:
  ThemedPainting(FXApp& app, FXTheme& theme)
      : choice(FXPaintChoice::PaintEvent), installed(app, theme) {}

 private:
  PaintChoiceGuard choice;
  InstalledTheme installed;
};

}  // namespace fxtest
