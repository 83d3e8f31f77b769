#pragma once
// Forward declarations of the toolkit's types, so that headers can name them without including
// their definitions.

class FXApp;
class FXAppCore;
class FXCharMask;
class FXClassInfo;
class FXColorValue;
class FXDrawable;
class FXDrawableCore;
class FXFont;
class FXFontDevice;
class FXId;
class FXObject;
class FXStream;
class FXUnicodeString;
class FXVisual;
class FXWeakHandle;
struct FXClassSlot;
struct FXFontDesc;
struct FXMapEntry;
