#include "widgets/dialogs/dialog_creators.h"

#include <vector>

#include "appframe/widget_creators.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/progress_dialog.h"

void registerDialogCreators(FXVWidgetCreators& creators) {
  creators.splashWindow = [](FXWindow* owner, const FXUnicodeString& title, FXImage* image,
                             uint32_t options) -> FXVProgressBase* {
    return new FXVSplashDialog(owner, title, image, options);
  };
  creators.progressDialog = [](FXWindow* owner, const FXUnicodeString& title, uint32_t options,
                               int32_t x, int32_t y, int32_t width,
                               int32_t height) -> FXVProgressBase* {
    return new FXVProgressDialog(owner, title, options, x, y, width, height);
  };
  creators.formatMessage = [](const char16_t* pattern, const FXUnicodeString* arguments,
                              int32_t count) {
    const std::vector<MessageArg> cells(arguments, arguments + (count > 0 ? count : 0));
    return formatMessage(FXUnicodeString::fromUtf16(pattern), cells.data(), int(cells.size()));
  };
}
