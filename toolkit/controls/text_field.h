#pragma once
// A single-line text entry: a frame holding one string, a cursor and a selection anchor, which
// scrolls its text sideways inside the border, edits it from keys and mouse, serves the primary
// selection and the clipboard, and tells its target about edits (changed after each edit, a
// command when the user confirms with Enter or leaves the field). It can mask its text, accept
// only integer or real-number text, cap its length at the column count, refuse editing and type
// over. The spinner and the combo box build on it. Positions are UTF-16 unit indices. The font is
// not owned; the parent owns the field. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;
struct FXEvent;
class FXFont;
class FXPaintDevice;

// Option bits of the field (the window's option word). Alignment shares the label's bits
// (0x8000 left, 0x10000 right, 0x20000 top, 0x40000 bottom).
inline constexpr uint32_t TextFieldLeft = 0x8000;
inline constexpr uint32_t TextFieldRight = 0x10000;
inline constexpr uint32_t TextFieldTop = 0x20000;
inline constexpr uint32_t TextFieldBottom = 0x40000;
inline constexpr uint32_t TextFieldAlignmentMask = 0x78000;
// Every unit shows as U+25CF; selection and clipboard deliver that many mask characters.
inline constexpr uint32_t TextFieldPassword = 0x00800000;
inline constexpr uint32_t TextFieldInteger = 0x01000000;
inline constexpr uint32_t TextFieldReal = 0x02000000;
inline constexpr uint32_t TextFieldReadOnly = 0x04000000;
// No command to the target when the focus goes.
inline constexpr uint32_t TextFieldNoFocusCommand = 0x08000000;
// The text may not grow beyond the column count.
inline constexpr uint32_t TextFieldLimited = 0x10000000;
inline constexpr uint32_t TextFieldOverstrike = 0x20000000;
// Never takes the focus; a click does not ask for it.
inline constexpr uint32_t TextFieldNoFocus = 0x40000000;
// A left click neither places the cursor nor selects (the non-editable combo box).
inline constexpr uint32_t TextFieldNoClickEdit = 0x80000000;
inline constexpr uint32_t TextFieldStyleMask = 0x3f800000;

// The mask character of password fields.
inline constexpr char16_t TextFieldMaskChar = u'\u25CF';

// Decimal digits with a minus sign, never grouped: the form an integer field accepts back.
FXUnicodeString fxplaindecimal(int32_t value);

class FXTextField : public FXFrame {
  FX_CLASS(FXTextField)

 public:
  // Message identifiers: the editing commands, numbered from the window's last.
  enum : uint32_t {
    IdCursorHome = FXWindow::IdLast,
    IdCursorEnd,
    IdCursorRight,
    IdCursorLeft,
    IdMark,
    IdExtend,
    IdSelectAll,
    IdDeselectAll,
    IdCutSel,
    IdCopySel,
    IdPasteSel,
    IdDeleteSel,
    IdOverstString,
    IdInsertString,
    IdBackspace,
    IdDelete,
    IdToggleEditable,
    IdToggleOverstrike,
    IdLast,
  };
  // Timers (their identifiers are the window's).
  static constexpr uint32_t IdAutoScrollTimer = FXWindow::IdAutoScroll;
  static constexpr uint32_t IdBlinkTimer = FXWindow::IdBlink;

  // Object loading: an empty field.
  FXTextField();
  // Negative columns become 0. The frame gets the options less the thick-frame bit 0x4000. The
  // I-beam is the default and drag cursor unless TextFieldNoFocus or TextFieldNoClickEdit.
  FXTextField(FXComposite* parent, int32_t columns, FXObject* target = nullptr,
              uint32_t selector = 0, uint32_t options = 0x1000 | TextFieldLeft, int32_t x = 0,
              int32_t y = 0, int32_t width = 0, int32_t height = 0, int32_t padLeft = 2,
              int32_t padRight = 2, int32_t padTop = 2, int32_t padBottom = 2);
  // Removes the blink timer.
  ~FXTextField() override;

  // The frame part, contents, font, the three colours, columns (4 bytes), help, tip. A password
  // field saves empty contents.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // The window, then the font.
  void create() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void setFocus() override;
  void killFocus() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  // Takes the text without telling the target; pulls cursor and anchor back within it.
  void setText(const FXUnicodeString& text);
  const FXUnicodeString& getText() const { return contents; }
  // A null font stops the program.
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setCursorPos(int32_t position);
  int32_t getCursorPos() const { return cursor; }
  void placeAnchor(int32_t position);
  int32_t getAnchorPos() const { return anchor; }
  // Claims or gives up the primary selection between anchor and `position`, the new cursor.
  bool selectUpTo(int32_t position);
  bool dropSelection();
  bool selectWholeText();
  bool selectRange(int32_t start, int32_t count);
  bool isPositionSelected(int32_t position) const;
  bool isPositionShown(int32_t position) const;
  int32_t positionAtX(int32_t x) const;
  int32_t xOfPosition(int32_t position) const;
  void scrollToPosition(int32_t position);
  void setColumnCount(int32_t count);
  int32_t getColumnCount() const { return columns; }
  int32_t getShift() const { return shift; }
  void setForeColor(uint32_t colour);
  uint32_t getForeColor() const { return textColor.getColor(); }
  void setSelectionBackColor(uint32_t colour);
  uint32_t getSelectionBackColor() const { return selectionBackColor.getColor(); }
  void setSelectionForeColor(uint32_t colour);
  uint32_t getSelectionForeColor() const { return selectionTextColor.getColor(); }
  void setHelpText(const FXUnicodeString& text) { help = text; }
  const FXUnicodeString& getHelpText() const { return help; }
  void setTipText(const FXUnicodeString& text) { tip = text; }
  const FXUnicodeString& getTipText() const { return tip; }
  bool canEdit() const { return (options & TextFieldReadOnly) == 0; }
  // Also re-chooses the cursors by the constructor's rule.
  void allowEditing(bool editable);
  void setFieldStyle(uint32_t style);
  uint32_t getFieldStyle() const { return options & TextFieldStyleMask; }
  void setAlignment(uint32_t alignment);
  uint32_t getAlignment() const { return options & TextFieldAlignmentMask; }
  // Sends the pending command now (unless TextFieldNoFocusCommand or no target).
  void flushChange();
  // The text last cut or copied (mask characters in a password field).
  const FXUnicodeString& getClipboardText() const { return clipboard; }

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionLost(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionGained(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onVerify(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoScroll(FXObject* sender, uint32_t selector, void* data);
  int32_t onBlink(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardLost(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardGained(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdToggleEditable(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdToggleOverstrike(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetRealValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetRealValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorHome(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorEnd(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorRight(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMark(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdExtend(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectAll(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDeselectAll(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCutSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCopySel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPasteSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDeleteSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOverstString(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdInsertString(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdBackspace(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleEditable(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleOverstrike(FXObject* sender, uint32_t selector, void* data);

  // Whether `candidate` passes the integer, real and length checks of `options` (the target is
  // not asked). Blanks are ASCII blanks, digits ASCII or decimal digits of the whole unit.
  static bool verifyText(const FXUnicodeString& candidate, uint32_t options, int32_t columns);

 protected:
  // Draws units from..to, the selected part highlighted.
  void drawTextRange(FXPaintDevice* device, int32_t from, int32_t to);
  // The back colour enabled, the frame's base colour disabled.
  uint32_t plainBackground() const;
  void drawUnits(FXPaintDevice* device, int32_t from, int32_t to) const;
  void drawHighlighted(FXPaintDevice* device, int32_t from, int32_t to) const;
  // Shows (FlagCaret) or erases (0) the I-beam.
  void drawCursor(uint32_t state);
  // Width of units [from, to): the font's extent, or the mask width times the count.
  int32_t unitsWidth(int32_t from, int32_t to) const;
  int32_t maskWidth() const;
  int32_t textRoom() const { return width - padLeft - padRight - 2 * border; }
  // Top of the text line by the vertical alignment.
  int32_t textTop() const;
  // Pen x of position 0.
  int32_t penX() const;
  // The selected units, or a run of mask characters as long in a password field.
  FXUnicodeString selectedText() const;
  FXUnicodeString deliveredText(const FXUnicodeString& text) const;
  // After an edit: flags 0x8000 and 4 set, the changed message to itself.
  void noteEdit();
  // Edit commands on a read-only field sound the bell; answers whether editing may go on.
  bool mayEdit();
  void startBlink();
  void stopBlink();
  void stopAutoScroll();
  // The command message with the text to the target.
  void sendCommand();
  // Replaces the option bits under `mask`; a change resets the shift and lays out again.
  void replaceOptionBits(uint32_t mask, uint32_t bits);
  void chooseCursors();
  // The text replaced by or inserted with a NUL-terminated text, verified, then taken.
  int32_t editWith(const char16_t* units, bool overstrike);
  // Lays out, scrolls and repaints after a unit was removed, then reports the edit.
  void afterRemoval();
  // Claims the clipboard and keeps the selected (masked) text for it.
  bool takeClipboard();
  // A command to the field itself.
  int32_t command(uint32_t identifier, void* data = nullptr);
  // The command when editable, else the bell; handled either way.
  int32_t editCommand(uint32_t identifier);
  // Enter: the pending command, if any.
  void confirm();
  // A key that is not a movement or shortcut: typed text, or not handled.
  int32_t typeText(const FXEvent& event);
  // Moves the cursor to a dragged position and extends the selection there.
  void moveSelectionEnd(int32_t position);
  // One auto-scroll step of the shift for a pointer at x outside lo..hi; true to go on.
  bool autoScrollShift(int32_t x, int32_t lo, int32_t hi);

  FXUnicodeString contents;
  FXFont* font = nullptr;
  FXColorValue textColor;
  FXColorValue selectionBackColor;
  FXColorValue selectionTextColor;
  int32_t cursor = 0;
  int32_t anchor = 0;
  FXTimer blinkTimer;
  int32_t columns = 0;
  int32_t shift = 0;
  FXUnicodeString clipboard;
  FXUnicodeString help;
  FXUnicodeString tip;
  // The armed auto-scroll timer, kept so that a drag's motions arm one and destruction stops it.
  FXTimer scrollTimer;
};
