#include "widgets/controls/group_box_skins.h"

#include "widgets/controls/explorer_bar_art.h"
#include "widgets/controls/shared_pictures.h"

namespace {

constexpr uint32_t SharedPictureOptions = 0x18;

enum : size_t { Title, Collapse, Expand };

FXVSharedPictures& shared() {
  static FXVSharedPictures skins({&fxart_group_title, &fxart_group_collapse, &fxart_group_expand},
                                 SharedPictureOptions);
  return skins;
}

}  // namespace

namespace FXVGroupBoxSkins {

void take(FXApp* application) { shared().take(application); }
void release() { shared().release(); }
int32_t users() { return shared().users(); }
FXImage* title() { return shared().picture(Title); }
FXImage* collapseButton() { return shared().picture(Collapse); }
FXImage* expandButton() { return shared().picture(Expand); }

}  // namespace FXVGroupBoxSkins
