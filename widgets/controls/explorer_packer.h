#pragma once
// The main window's full-width top band (menu bar and tool bar panels): it packs its children in
// rows, a side-packed child starting a row, and in the skinned look paints a stretched skin
// picture behind them, kept at the band's size. Owns its children and the kept picture. GUI
// thread only.

#include <cstdint>
#include <set>

#include "toolkit/layout/packer.h"

class FXImage;

class FXVExplorerPacker : public FXPacker {
  FX_CLASS(FXVExplorerPacker)

 public:
  // Marks the rows stale (and stays unhandled).
  static constexpr uint32_t IdRowsStale = 62;
  // Window flag: the rows must be rebuilt.
  static constexpr uint32_t FlagRowsStale = FlagRecalc;

  FXVExplorerPacker();
  FXVExplorerPacker(FXComposite* parent, uint32_t options, int32_t x = 0, int32_t y = 0,
                    int32_t width = 0, int32_t height = 0, int32_t padLeft = 0,
                    int32_t padRight = 0, int32_t padTop = 0, int32_t padBottom = 0,
                    int32_t hSpacing = 0, int32_t vSpacing = 0);
  ~FXVExplorerPacker() override;

  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // The children that begin a row (after the rows were last built).
  const std::set<FXWindow*>& getRowStarts() const { return rowStarts; }
  // The kept background, none before the first skinned paint.
  const FXImage* getSkinCache() const { return skinCache; }

  int32_t onCmdRowsStale(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onChangeList(FXObject* sender, uint32_t selector, void* data);

 private:
  void rebuildRowsIfStale();
  void dropSkinCache();
  void makeSkinCache();

  std::set<FXWindow*> rowStarts;
  FXImage* skinCache = nullptr;
};
