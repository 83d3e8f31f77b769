#pragma once
// The menu entry that sends its target a command: chosen by a click, Return, its hot key or its
// accelerator key. It may carry a check or radio mark and shows its accelerator text 8 pixels to
// the right of its label; the accelerator key goes into the table of the window that owns its
// pane (or the nearest ancestor with one), so it works while no pane is open. The check and
// radio marks are shared by every command and released with the last created one. The pane owns
// the command. GUI thread only.

#include <cstdint>

#include "toolkit/core/weak_handle.h"
#include "toolkit/menus/menu_caption.h"
#include "toolkit/menus/menu_marks.h"

class FXAccelTable;

// The marks' pictures, drawn by art/make_menu_marks.py.
extern const FXEmbeddedArt fxart_menu_check;
extern const FXEmbeddedArt fxart_menu_radio;

// Label state bits of the command's marks.
inline constexpr uint32_t MenuStateChecked = 0x10;
inline constexpr uint32_t MenuStateRadioChecked = 0x20;

class FXMenuCommand : public FXMenuCaption {
  FX_CLASS(FXMenuCommand)

 public:
  enum : uint32_t {
    IdLast = FXMenuCaption::IdLast,
  };

  // Object loading.
  FXMenuCommand();
  // `text` is "label\taccelerator\thelp"; the accelerator text is parsed into the key. Enabled,
  // right pad 16; the bold menu font and the default flag with MenuCommandDefault.
  FXMenuCommand(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon = nullptr,
                FXObject* target = nullptr, uint32_t selector = 0, uint32_t options = 0);
  // A command deleted while created leaves the counts and the table as a destroy would.
  ~FXMenuCommand() override;

  // The caption part, then the accelerator text and key.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // The first creation counts the command (loading the marks) and registers the accelerator.
  void create() override;
  // Takes the accelerator out of its table and uncounts the command (the last releases the
  // marks).
  void destroy() override;
  // The label's placement, then the accelerator text 8 pixels right of the label text.
  void layoutContents(int32_t width) override;
  int32_t getDefaultWidth() override;
  int32_t getTextAreaWidth(int32_t width) override;
  // The 22-pixel mark column, or the icon when wider.
  int32_t getIconWidth() override;
  void setFocus() override;
  void killFocus() override;
  void enable() override;
  void disable() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Lays the entry out again; the key is not parsed again.
  void setAccelText(const FXUnicodeString& text);
  uint32_t getAccelKey() const { return accelKey; }
  void check();
  void uncheck();
  void checkRadio();
  void uncheckRadio();
  bool isChecked() const { return (labelState & MenuStateChecked) != 0; }
  bool isRadioChecked() const { return (labelState & MenuStateRadioChecked) != 0; }
  // Where the accelerator text goes (valid after layout).
  FXRectangle getAccelRect() const;

  // The shared check (image 0) and radio (image 1) marks with their count of created commands.
  static const FXMenuMarkSet& marks();

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onActivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeactivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onUncheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCheckRadio(FXObject* sender, uint32_t selector, void* data);
  int32_t onUncheckRadio(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAccel(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Closes the chain of panes, then tells the target.
  void choose();
  void fire();
  void changeLabelState(uint32_t bits, bool on);
  void registerAccel();
  void unregisterAccel();
  // Counted out of the marks and out of the accelerator table.
  void forgetCreated();
  int32_t accelTextWidth() const;

  uint32_t accelKey = 0;
  int16_t accelX = 0;
  int16_t accelY = 0;
  int16_t accelWidth = 0;
  int16_t accelHeight = 0;
  // The table the accelerator went into; it reads as none once that table is deleted.
  FXWeakHandle accelTableUsed;
};
