#pragma once
// The message boxes' and the password dialog's pictures, drawn by art/make_message_art.py and
// embedded at build time.

#include "toolkit/draw/embedded_art.h"

// 60 x 60: a red disc with a white cross, a green disc with an "i", a blue disc with a "?", a
// yellow triangle with a black "!".
extern const FXEmbeddedArt fxart_message_error;
extern const FXEmbeddedArt fxart_message_information;
extern const FXEmbeddedArt fxart_message_question;
extern const FXEmbeddedArt fxart_message_warning;
// 320 x 60: keys on a blue gradient.
extern const FXEmbeddedArt fxart_password_banner;
