#pragma once
// Forward declarations of the toolkit's types, so that headers can name them without including
// their definitions.

class FXApp;
class FXAppCore;
class FXCharMask;
class FXClassInfo;
class FXId;
class FXObject;
class FXStream;
class FXUnicodeString;
class FXWeakHandle;
struct FXClassSlot;
struct FXMapEntry;
