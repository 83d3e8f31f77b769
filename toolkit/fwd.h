#pragma once
// Forward declarations of the toolkit's types, so that headers can name them without including
// their definitions.

class FXApp;
class FXAppCore;
class FXCharMask;
class FXClassInfo;
class FXColorValue;
class FXCursor;
class FXDrawable;
class FXDrawableCore;
class FXFont;
class FXFontDevice;
class FXIcon;
class FXId;
class FXImage;
class FXObject;
class FXRegistry;
class FXRootWindow;
class FXStream;
class FXTheme;
class FXUnicodeString;
class FXVisual;
class FXWeakHandle;
class FXWindow;
struct FXChore;
struct FXClassSlot;
struct FXEvent;
struct FXFontDesc;
struct FXMapEntry;
struct FXTimer;
