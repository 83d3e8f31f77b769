#pragma once
// The message boxes of the file dialogs: a catalogue pattern whose arguments (names, paths,
// folder texts from the file system) are shown as written, never read as markup. GUI thread.

#include <cstdint>
#include <initializer_list>

#include "toolkit/text/unicode_string.h"

class FXVelmoraApp;
class FXWindow;

// Box kinds used here.
enum : uint32_t { FileMessageError = 1, FileMessageQuestion = 3 };

// Shows the box parented to the owner (else the active window, else the root) and answers the
// box's answer; 0 when there is no window to stand on.
uint32_t showFileMessage(FXWindow* owner, FXVelmoraApp* application, uint32_t kind, int32_t slot,
                         std::initializer_list<FXUnicodeString> arguments);
