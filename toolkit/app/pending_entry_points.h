#pragma once
// Where the application core reaches classes that are not built yet: the cursors, the themes, the
// PNG images and icons, the root window and the event loop. Each function has a stand-in in
// pending_entry_points.cpp that does what the core needs while the class is absent (no cursor,
// no root window, no loop); the classes replace the stand-ins as they arrive.
// GUI thread only.

#include <cstddef>
#include <cstdint>

class FXApp;
class FXObject;
class FXAppCore;
class FXCursor;
class FXIcon;
class FXId;
class FXImage;
class FXRootWindow;
class FXTheme;
class FXVisual;
class FXWindow;

// Standard cursor 0 to 22, or the wait cursor for index 23; none while cursors are absent.
constexpr uint32_t FXWaitCursorIndex = 23;
FXCursor* fxnewstandardcursor(FXApp* application, uint32_t index);
// The cursor as a graphics-layer resource (create, detach, destroy, delete, platform handle).
FXId* fxcursorid(FXCursor* cursor);

// A new theme: the XP theme (paint choice paintEvent) or the plain one (paint choice paint).
FXTheme* fxnewtheme(FXApp* application, bool xp);
void fxthemecreate(FXTheme* theme);
void fxthemerelease(FXTheme* theme);
void fxdeletetheme(FXTheme* theme);
// The theme's colour of a theme colour index; false when it has none.
bool fxthemecolor(FXTheme* theme, uint32_t index, uint32_t& colour);

// New PNG image and icon of 1 x 1 from `length` bytes of data, which bound what is read.
FXImage* fxnewpngimage(FXApp* application, const uint8_t* data, size_t length, uint32_t options);
FXIcon* fxnewpngicon(FXApp* application, const uint8_t* data, size_t length, uint32_t options,
                     uint32_t transparentColour);
FXId* fxiconid(FXIcon* icon);

// The root window: made with the default visual, or none while windows are absent.
FXRootWindow* fxnewrootwindow(FXApp* application, FXVisual* visual);
FXId* fxrootwindowid(FXRootWindow* root);
// Sends a message to the root window (which passes it to every window).
int32_t fxsendtoroot(FXRootWindow* root, uint32_t selector, void* data);
// Sends the update message to the root window and all its descendants at once.
void fxforcerefresh(FXRootWindow* root);
void fxresizeroot(FXRootWindow* root, int32_t width, int32_t height);
FXWindow* fxrootaswindow(FXRootWindow* root);
// Whether a window is shown; the shell that owns it up the owner chain.
bool fxwindowshown(const FXWindow* window);
FXWindow* fxwindowowner(const FXWindow* window);
// The window's parent, none for the root.
FXWindow* fxwindowparent(const FXWindow* window);
// The default cursor of a window.
FXCursor* fxwindowcursor(const FXWindow* window);
// The window of the top loop invocation, none outside loops.
FXWindow* fxmodalwindow(const FXAppCore* core);
// The window as the object that receives its messages; none for none.
FXObject* fxwindowobject(FXWindow* window);
// The modal filter's view of the tree: the window's shell, whether it lies below an ancestor,
// and whether a shell takes input whatever loop runs (pop-ups, tool tips, the root window).
FXWindow* fxwindowshell(const FXWindow* window);
bool fxwindowisbelow(const FXWindow* window, const FXWindow* ancestor);
bool fxwindowallowsinputwhenmodal(const FXWindow* shell);
// Raises the window's shell and gives it the focus.
void fxraiseandfocusshell(FXWindow* window);
// One window of the update walk at the core's position: sends it the update message (and shows
// its platform window again when it should be shown), then moves the position on in pre-order,
// to none at the end.
void fxupdateonewindow(FXAppCore* core);

// The accelerator table: adds or replaces the entry of `key` (press and release selectors, 0 for
// none) and answers 1; removes the entry of `key`. Nothing is kept while tables are absent.
class FXAccelTable;
class FXObject;
int32_t fxacceladd(FXAccelTable* table, uint32_t key, FXObject* target, uint32_t press,
                   uint32_t release);
void fxaccelremove(FXAccelTable* table, uint32_t key);
// Offers a key message to the table; non-zero when an entry took it. Nothing takes it while tables
// are absent.
int32_t fxaccelhandle(FXAccelTable* table, FXObject* sender, uint32_t selector, void* data);
