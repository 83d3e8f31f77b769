#include "diskadmin/bench/headless_da_app.h"

#include "diskadmin/da_app.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/tests/open_display.h"

namespace {

class BenchApp : public FXVDaApp {
 public:
  BenchApp()
      : FXVDaApp(FXUnicodeString::fromUtf16(u"Bench"), FXUnicodeString::fromUtf16(u"Velmora"),
                 FXUnicodeString::fromUtf16(u"Bench")) {}
  void startDiskEngine() override {}
};

}  // namespace

FXVDaApp& HeadlessBenchDaApplication(const grtest::HeadlessMode& mode) {
  static BenchApp* app = [&mode] {
    grtest::PrepareHeadlessScreen(mode);
    auto* made = new BenchApp;
    openDisplayWithDefaults(*made);
    made->create();
    return made;
  }();
  return *app;
}
