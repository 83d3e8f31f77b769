#pragma once
// The file selector's pictures: strips of three stacked states (normal, highlighted, disabled),
// loaded once per application, which keeps them. GUI thread.

class FXApp;
class FXIcon;

enum class SelectorIcon { Delete16, Delete32, Folder16, Folder32, NewFile16 };

FXIcon* selectorIcon(FXApp* application, SelectorIcon which);
