#pragma once
// What the message boxes share: the button row with its stock captions, the common button width,
// the parent a box may use, and the remembered answers. GUI thread, except rememberedAnswer.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXApp;
class FXComposite;
class FXDialogBox;
class FXHorizontalFrame;
class FXObject;
class FXWindow;

// The catalogue's text of `slot` as a toolkit string.
FXUnicodeString catalogueText(int slot);

// Every button is at least this wide; all of a row get the widest one's width.
inline constexpr int32_t MessageBoxButtonWidth = 80;
// Above this the box grows only as far as its button row needs.
inline constexpr int32_t MessageBoxWidthLimit = 450;

// The row at the bottom of `column` that centres its buttons.
FXHorizontalFrame* makeMessageButtonRow(FXComposite* column);
// The stock caption of the button with `flag` (one of bits 0-8); empty for any other.
FXUnicodeString stockButtonCaption(uint32_t flag);
// The buttons of `buttons` (bits 0-12) in row order, answering 70 + flag to `target`.
void addMessageButtons(FXHorizontalFrame* row, uint32_t buttons,
                       const FXUnicodeString& customCaptions, FXObject* target);
// Offers `answer` to the box's target; unless the target takes it, ends the box's modal run with
// it and hides the box.
void deliverMessageAnswer(FXDialogBox* box, uint32_t answer);
// Gives every button of the row the widest default width, at least the minimum.
void equaliseButtonRow(FXHorizontalFrame* row);
// The width a box of default width `natural` takes with that row.
int32_t limitedBoxWidth(int32_t natural, FXHorizontalFrame* row);
// The nearest shown window from `window` up, else the root window.
FXWindow* shownOwner(FXWindow* window);
// Whether the key's answer is remembered; an empty key never is.
bool rememberedAnswer(FXApp* application, const FXUnicodeString& key);
void rememberAnswer(FXApp* application, const FXUnicodeString& key);
