#pragma once
// The pictures that every group box shares: the title-bar skin and the two fold buttons, made on
// the first create of any box and released with the last one. GUI thread only.

#include <cstdint>

class FXApp;
class FXImage;

namespace FXVGroupBoxSkins {

// Counts a user; the first one makes (and creates) the pictures.
void take(FXApp* application);
// Uncounts a user; the last one deletes the pictures.
void release();
// How many boxes hold the pictures now.
int32_t users();
// The pictures while any box holds them, else none.
FXImage* title();
FXImage* collapseButton();
FXImage* expandButton();

}  // namespace FXVGroupBoxSkins
