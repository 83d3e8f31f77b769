#pragma once
// The multi-line text editor and viewer: a scroll area over a text of UTF-16 units kept in a gap
// buffer. The text is laid out in rows (one a line, or lines broken at ICU line-break
// opportunities to fit a wrap width); only the visible rows' starts are kept, the rest is
// counted from them. Every change passes through replaceText, which patches the row count and
// the visible rows instead of recounting the whole text and repaints only what moved. Keys,
// mouse, the primary selection, the clipboard and drag-and-drop reach the text through the
// command messages. The widget owns its buffer and its colour cells. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/core/char_mask.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/text/unicode_string.h"

class FXFont;
class FXPaintDevice;
U_NAMESPACE_BEGIN
class BreakIterator;
class CollationElementIterator;
class RuleBasedCollator;
U_NAMESPACE_END
struct FXEvent;

// Options of the text widget (the window's option word).
inline constexpr uint32_t TextReadOnly = 0x100000;
inline constexpr uint32_t TextWordWrap = 0x200000;
inline constexpr uint32_t TextOverstrike = 0x400000;
inline constexpr uint32_t TextFixedWrap = 0x800000;
inline constexpr uint32_t TextNoTabs = 0x1000000;
inline constexpr uint32_t TextAutoIndent = 0x2000000;
inline constexpr uint32_t TextShowControls = 0x4000000;
// Only with TextReadOnly: while no scroll bar shows, no focus and no cursor.
inline constexpr uint32_t TextShowCursorOnlyScrolling = 0x8000000;
inline constexpr uint32_t TextNoSelection = 0x10000000;
// The bits that the editor-style accessors replace.
inline constexpr uint32_t TextEditorStyleMask = 0x7f00000;

// Cell styles of drawn runs.
inline constexpr uint32_t TextStyleFill = 0x200;
inline constexpr uint32_t TextStyleSelected = 0x400;
inline constexpr uint32_t TextStyleControl = 0x800;

class FXText : public FXScrollArea {
  FX_CLASS(FXText)

 public:
  // Message identifiers: the commands that edit, move and select.
  enum : uint32_t {
    IdCursorTop = FXWindow::IdLast,  // 62
    IdCursorBottom,
    IdCursorHome,
    IdCursorEnd,
    IdCursorRight,
    IdCursorLeft,
    IdCursorUp,
    IdCursorDown,
    IdCursorWordLeft,
    IdCursorWordRight,
    IdCursorPageDown,  // 72
    IdCursorPageUp,
    IdCursorScreenTop,
    IdCursorScreenBottom,
    IdCursorScreenCenter,
    IdCursorLineStart,
    IdCursorLineEnd,
    IdScrollUp,
    IdScrollDown,
    IdMark,  // 81
    IdExtend,
    IdOverstString,
    IdInsertString,
    IdInsertNewline,
    IdInsertTab,
    IdCutSel,  // 87
    IdCopySel,
    IdPasteSel,
    IdDeleteSel,
    IdSelectChar,  // 91
    IdSelectWord,
    IdSelectRow,
    IdSelectAll,
    IdSelectMatching,
    IdSelectBrace,  // 96
    IdSelectBracket,
    IdSelectParen,
    IdSelectAngle,
    IdDeselectAll,  // 100
    IdBackspace,
    IdBackspaceWord,
    IdBackspaceRowStart,
    IdDeleteChar,
    IdDeleteWord,
    IdDeleteRowEnd,
    IdDeleteRow,
    IdToggleEditable,  // 108
    IdToggleOverstrike,
    IdCursorRow,  // 110
    IdCursorColumn,
    IdWrapColumns,
    IdTabColumns,
    IdTextColor,  // 114
    IdBackColor,
    IdSelTextColor,
    IdSelBackColor,
    IdCursorColor,
    IdToggleTabSpaces,  // 119
    IdToggleAutoIndent,
    IdCleanIndent,  // 121
    IdShiftLeft,
    IdShiftRight,
    IdShiftTabLeft,
    IdShiftTabRight,
    IdUpperCase,  // 126
    IdLowerCase,
    IdGotoMatching,  // 128
    IdGotoSelected,
    IdGotoRow,  // 130, does nothing
    IdSearchForwardSel,
    IdSearchBackwardSel,
    IdSearchForward,  // 133, does nothing
    IdSearchBackward,  // 134, does nothing
    IdLeftBrace,  // 135
    IdLeftBracket,
    IdLeftParen,
    IdLeftAngle,
    IdRightBrace,  // 139
    IdRightBracket,
    IdRightParen,
    IdRightAngle,  // 142
    IdLast,
  };

  // Mouse modes: what a held button does.
  enum : int32_t {
    MouseNone = 0,
    MouseChars,
    MouseWords,
    MouseRows,
    MouseScroll,
    MouseDrag,
    MouseTryDrag,
    MouseMiddlePressed,
  };
  // Selection modes of selectUpTo.
  enum : int32_t { SelectChars = 0, SelectWords, SelectRows };
  // Search flag: letters compare regardless of case and accents.
  static constexpr uint32_t SearchIgnoreCase = 0x4;

  // Object loading: an empty widget.
  FXText();
  FXText(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options, int32_t x,
         int32_t y, int32_t width, int32_t height);
  ~FXText() override;

  // After the window part: the text, the visible rows, the column and margin settings, the
  // delimiters, the font, the colours, the help and tip texts and the match time.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void resize(int32_t width, int32_t height) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void setFocus() override;
  void killFocus() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void requestLayout() override;
  // The scroll area's content slots.
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  void shiftContents(int32_t x, int32_t y) override;

  // The widget's own virtual operations, for derived editors.
  virtual void drawTextFragment(FXPaintDevice* device, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t position, int32_t count, uint32_t style);
  virtual void drawTextRow(FXPaintDevice* device, int32_t row, int32_t left, int32_t right,
                           int32_t firstColumn, int32_t lastColumn);
  virtual void spliceText(int32_t position, int32_t removed, const FXUnicodeString& text);
  virtual void setCursorPos(int32_t position, bool notify);
  virtual int32_t selectUpTo(int32_t position, int32_t mode, bool notify);
  virtual int32_t dropSelection(bool notify);
  virtual bool isCharShown(char16_t unit) const;

  // The text.
  void setText(const FXUnicodeString& text);
  FXUnicodeString getText() const;
  FXUnicodeString extractText(int32_t position, int32_t count) const;
  int32_t replaceText(int32_t position, int32_t removed, const FXUnicodeString& text,
                      bool notify);
  int32_t appendText(const FXUnicodeString& text, bool notify);
  int32_t insertText(int32_t position, const FXUnicodeString& text, bool notify);
  int32_t removeText(int32_t position, int32_t count, bool notify);
  char16_t unitAt(int32_t position) const;
  void setUnitAt(int32_t position, char16_t unit);
  int32_t clampPosition(int32_t position) const;
  int32_t getLength() const { return length; }
  bool canEdit() const { return (options & TextReadOnly) == 0; }
  void allowEditing(bool allow);
  void setEditorStyle(uint32_t style);
  uint32_t getEditorStyle() const { return options & TextEditorStyleMask; }
  void setHelpText(const FXUnicodeString& text) { helpText = text; }
  const FXUnicodeString& getHelpText() const { return helpText; }
  void setTipText(const FXUnicodeString& text) { tipText = text; }
  const FXUnicodeString& getTipText() const { return tipText; }

  // Rows and positions.
  int32_t unitWidth(int32_t position, int32_t column) const;
  int32_t rangeWidth(int32_t position, int32_t count) const;
  int32_t lineStart(int32_t position) const;
  int32_t lineEnd(int32_t position) const;
  int32_t nextLine(int32_t position, int32_t count = 1) const;
  int32_t prevLine(int32_t position, int32_t count = 1) const;
  int32_t wrapRowEnd(int32_t position, int32_t width);
  int32_t rowStart(int32_t position);
  int32_t rowEnd(int32_t position);
  int32_t nextRow(int32_t position, int32_t count = 1);
  int32_t prevRow(int32_t position, int32_t count = 1);
  int32_t editRowStart(int32_t position);
  int32_t editLineEnd(int32_t position) const;
  int32_t countLines(int32_t from, int32_t to) const;
  int32_t countRows(int32_t from, int32_t to);
  int32_t countColumns(int32_t from, int32_t to) const;
  int32_t measureText(int32_t from, int32_t to, int32_t& width, int32_t& height,
                      int32_t wrapAt);
  int32_t wordLeftPosition(int32_t position);
  int32_t wordRightPosition(int32_t position);
  int32_t wordStartAt(int32_t position);
  int32_t wordEndAfter(int32_t position);
  int32_t positionAt(int32_t x, int32_t y);
  int32_t rowY(int32_t position);
  int32_t xOfPosition(int32_t position);
  int32_t visibleRowOf(int32_t position, int32_t first = 0) const;
  bool isInVisibleRows(int32_t position) const;
  bool isPositionShown(int32_t position);
  int32_t firstVisiblePosition() const { return visibleStarts[0]; }
  int32_t lastVisibleRowStart() const { return visibleStarts[visibleRowCount - 1]; }
  void moveCursorToRow(int32_t row, bool notify);
  void moveCursorToColumn(int32_t column, bool notify);
  void scrollToPosition(int32_t position);
  void showRowAtTop(int32_t position);
  void showRowAtBottom(int32_t position);
  void showRowAtCentre(int32_t position);
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setWrapColumnCount(int32_t count);
  int32_t getWrapColumnCount() const { return wrapColumns; }
  void setTabColumnCount(int32_t count);
  int32_t getTabColumnCount() const { return tabColumns; }
  void setTopMargin(int32_t pixels);
  void setBottomMargin(int32_t pixels);
  void setLeftMargin(int32_t pixels);
  void setRightMargin(int32_t pixels);
  int32_t getTopMargin() const { return marginTop; }
  int32_t getBottomMargin() const { return marginBottom; }
  int32_t getLeftMargin() const { return marginLeft; }
  int32_t getRightMargin() const { return marginRight; }
  void setVisibleRowCount(int32_t count);
  int32_t getVisibleRowCount() const { return visibleRowsWanted; }
  void setVisibleColumnCount(int32_t count);
  int32_t getVisibleColumnCount() const { return visibleColumnsWanted; }

  // Drawing.
  void drawContents(FXPaintDevice* device, int32_t x, int32_t y, int32_t width, int32_t height);
  void drawTextRange(FXPaintDevice* device, int32_t from, int32_t to);
  void repaintRange(int32_t from, int32_t to);
  void drawCursor(uint32_t state);
  void paintCursor(uint32_t state);
  void eraseCursorOverhang();
  uint32_t cellStyle(int32_t rowStart, int32_t rowLength, int32_t column) const;
  void setForeColor(const FXColorValue& colour);
  void setSelectionBackColor(const FXColorValue& colour);
  void setSelectionForeColor(const FXColorValue& colour);
  void setCursorColor(const FXColorValue& colour);
  uint32_t getForeColor() const { return textColor.getColor(); }
  uint32_t getSelectionBackColor() const { return selectionBackColor.getColor(); }
  uint32_t getSelectionForeColor() const { return selectionTextColor.getColor(); }
  uint32_t getCursorColor() const { return cursorColor.getColor(); }

  // Selection.
  void placeAnchor(int32_t position);
  int32_t selectWholeText(bool notify);
  int32_t selectRange(int32_t position, int32_t count, bool notify);
  bool isPositionSelected(int32_t position) const;

  // Editing helpers of the commands.
  int32_t findMatchingBracket(int32_t position, int32_t low, int32_t high, char16_t unit,
                              int32_t level) const;
  int32_t findCloserForward(int32_t position, int32_t high, char16_t opener, char16_t closer,
                            int32_t level) const;
  int32_t findOpenerBackward(int32_t position, int32_t low, char16_t opener, char16_t closer,
                             int32_t level) const;
  void flashMatchingBracket();
  int32_t shiftIndent(int32_t from, int32_t to, int32_t amount, bool notify);
  int32_t findText(const FXUnicodeString& pattern, int32_t start, uint32_t searchFlags);

  // State, for callers and tests.
  int32_t getCursorPos() const { return cursor; }
  int32_t getCursorRow() const { return cursorRow; }
  int32_t getCursorColumn() const { return cursorColumn; }
  int32_t getPreferredColumn() const { return preferredColumn; }
  int32_t getAnchorPos() const { return anchor; }
  int32_t getSelStartPos() const { return selectionStart; }
  int32_t getSelEndPos() const { return selectionEnd; }
  int32_t getTopPos() const { return topPosition; }
  int32_t getTopRow() const { return topRow; }
  int32_t getRowCount() const { return rowCount; }
  int32_t getShownRowCount() const { return visibleRowCount; }
  int32_t visibleRowStart(int32_t index) const { return visibleStarts[index]; }
  int32_t getGapStart() const { return gapStart; }
  int32_t getGapEnd() const { return gapEnd; }
  int32_t getTextWidth() const { return textWidth; }
  int32_t getTextHeight() const { return textHeight; }
  int32_t getWrapWidth() const { return wrapWidth; }
  int32_t getTabWidth() const { return tabWidth; }
  int32_t getMouseMode() const { return mouseMode; }
  int32_t getMatchTime() const { return matchTime; }
  void setMatchTime(int32_t microseconds) { matchTime = microseconds; }
  const FXUnicodeString& getClipboardText() const { return clipboardText; }
  const FXCharMask& getDelimiters() const { return delimiters; }

  // The message map's handlers.
  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdHaveSelection(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdShowAndEnable(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdIsEditable(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdOverstrike(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCursorRow(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCursorColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdWrapColumns(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdTabColumns(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdColor(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdInsertTabs(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAutoIndent(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionLost(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionGained(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onBeginDrag(FXObject* sender, uint32_t selector, void* data);
  int32_t onEndDrag(FXObject* sender, uint32_t selector, void* data);
  int32_t onDragged(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoScroll(FXObject* sender, uint32_t selector, void* data);
  int32_t onBlink(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardLost(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardGained(FXObject* sender, uint32_t selector, void* data);
  int32_t onClipboardRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndDrop(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorMove(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdView(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMark(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdExtend(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOverstString(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdInsertString(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdInsertNewline(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdInsertTab(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCutSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCopySel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPasteSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDeleteSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelect(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectMatching(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectBlock(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDeselectAll(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggle(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorRow(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCursorColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColumns(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColor(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdShiftText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdChangeCase(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGotoMatching(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGotoSelected(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSearchSel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdBlockStart(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdBlockEnd(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNothing(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The room the gap keeps beyond what an edit needs, so typing does not reallocate.
  static constexpr int32_t gapSlack = 80;
  // The window's enabled mark, also read by the composite's key routing: Return stays here.
  static constexpr uint32_t FlagKeepsReturn = 0x100000;

  void allocateEmpty();
  void noteNewSize(int32_t newWidth, int32_t newHeight);
  // The widget's own part of the stream form, after the scroll area's.
  void saveText(FXStream& stream) const;
  void loadText(FXStream& stream);

  // The gap buffer.
  void moveGap(int32_t position);
  void sizegap(int32_t units);
  void squeezeGap();
  // Patches the row count, top row and visible row starts after an edit (see spliceText).
  void updateRowsAfterEdit(int32_t editStart, int32_t insertedSpan, int32_t deletedSpan,
                           int32_t insertedRows, int32_t deletedRows);
  void fillVisibleRows(int32_t first, int32_t last);
  void recountRows();
  // The cursor's row and column again, from its row start and the top position.
  void recomputeCursorRow();
  // The unit at a position known to be inside the text.
  char16_t rawUnit(int32_t position) const {
    return buffer[position < gapStart ? position : position + gapEnd - gapStart];
  }
  // Whether a row begins at the length: an empty text or one ending in a newline.
  bool rowStartsAtEnd() const { return length == 0 || rawUnit(length - 1) == u'\n'; }
  // The width of `count` units from `position`, the first drawn at pixel column `column`.
  int32_t spanWidth(int32_t position, int32_t count, int32_t column) const;
  // The application's iterator laid over the squeezed text, set again only when another user
  // or an edit moved it; none without one.
  icu::BreakIterator* breaksOverText(icu::BreakIterator* breaks, uint64_t& stamp);
  // Forgets the iterators' hold on the text after an edit.
  void textChanged() { lineBreakStamp = wordBreakStamp = 0; }
  int32_t lineHeight() const;
  // The search's tables for a pattern, and its scan of the text's elements (offsets from the
  // iterator's start, -1 when nothing matched).
  bool preparePattern(icu::RuleBasedCollator& collator, const FXUnicodeString& pattern,
                      uint32_t mask);
  int32_t searchElements(icu::CollationElementIterator& text, int32_t units, int32_t textLength,
                         uint32_t mask);
  int32_t spaceWidth() const;
  // The edit commands' common end: the cursor set again with notify and made visible.
  void settleCursor(int32_t position, bool flash);
  // Shared code of the key table's "clear" and "mark" steps.
  void clearBeforeMove(uint32_t state);
  void markAfterMove(uint32_t state);
  // Removes the selection first when the cursor lies in it (typing, Enter, Tab, Delete).
  void deleteSelectionUnderCursor();
  // Sends the widget a command, or sounds the bell; both answer handled.
  int32_t runCommand(uint32_t command, void* data = nullptr);
  int32_t ringBell();
  // Key-table steps: a movement between "clear" and "mark", an edit (a bell when read-only), and
  // the deleting keys by modifier.
  int32_t moveByKey(uint32_t state, uint32_t command);
  int32_t editByKey(uint32_t command, void* data);
  int32_t deleteByKey(uint32_t state, uint32_t plain, uint32_t withShift, uint32_t withControl);
  // The edit commands' replacement: notify, then the cursor set again and made visible.
  void editAndSettle(int32_t position, int32_t removed, const FXUnicodeString& text, bool flash);
  void selectionAtPointer(const FXEvent* event);
  bool cursorPlace(int32_t& x, int32_t& top);
  void paintCursorOn(FXPaintDevice* device, uint32_t state);
  void prepareFont();

  char16_t* buffer = nullptr;
  int32_t* visibleStarts = nullptr;
  int32_t length = 0;
  int32_t rowCount = 1;
  int32_t visibleRowCount = 20;
  int32_t gapStart = 0;
  int32_t gapEnd = 80;
  int32_t topPosition = 0;
  int32_t keepPosition = 0;
  int32_t topRow = 0;
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;
  int32_t anchor = 0;
  int32_t cursor = 0;
  int32_t cursorRow = 0;
  int32_t cursorColumn = 0;
  int32_t preferredColumn = -1;
  int32_t marginTop = 2;
  int32_t marginBottom = 2;
  int32_t marginLeft = 3;
  int32_t marginRight = 3;
  int32_t wrapWidth = 80;
  int32_t wrapColumns = 80;
  int32_t tabWidth = 8;
  int32_t tabColumns = 8;
  FXFont* font = nullptr;
  FXColorValue textColor;
  FXColorValue selectionBackColor;
  FXColorValue selectionTextColor;
  FXColorValue cursorColor;
  FXTimer blinkTimer{};
  int32_t textWidth = 0;
  int32_t textHeight = 0;
  FXUnicodeString clipboardText;
  FXCharMask delimiters;
  int32_t visibleRowsWanted = 0;
  int32_t visibleColumnsWanted = 0;
  FXUnicodeString helpText;
  FXUnicodeString tipText;
  int32_t matchTime = 0;
  int32_t mouseMode = MouseNone;
  int32_t grabOffsetX = 0;
  int32_t grabOffsetY = 0;
  int32_t patternCount = 0;
  int32_t* patternElements = nullptr;
  int32_t* shiftTable = nullptr;
  uint64_t lineBreakStamp = 0;
  uint64_t wordBreakStamp = 0;
};
