#include "widgets/tests/operation/operation_fixture.h"

#include <algorithm>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/test_images.h"
#include "toolkit/controls/button.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"
#include "widgets/dialogs/message_art.h"
#include "widgets/dialogs/message_box.h"

namespace optest {

int32_t NamedItem::relation(const FXVBrowserItem* other) const {
  const auto* named = dynamic_cast<const NamedItem*>(other);
  return named != nullptr && named->name == name ? Same : Unrelated;
}

FXUnicodeString NamedBrowser::getItemLongText(const FXVBrowserItem* item) {
  const auto found = details.find(plain(item->getName()));
  return found != details.end() ? u16text(found->second.c_str()) : FXUnicodeString();
}

void OperationTest::SetUp() {
  AppTest::SetUp();
  createApplication();
}

void OperationTest::TearDown() {
  ownedIcon.reset();
  AppTest::TearDown();
}

FXIcon* OperationTest::icon() {
  if (ownedIcon == nullptr) {
    ownedIcon = std::make_unique<FXPNGIcon>(&application(), fxart_message_information.bytes,
                                            fxart_message_information.size, 0, 0);
    ownedIcon->create();
  }
  return ownedIcon.get();
}

::testing::AssertionResult OperationTest::windowMatches(const FXWindow* window,
                                                        const std::string& name) {
  int16_t x = 0;
  int16_t y = 0;
  window->translateToScreen(x, y);
  const int32_t width = window->getWidth();
  const int32_t height = window->getHeight();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  // Through RGB, so that the crop does not depend on the screen's palette.
  const std::vector<uint8_t> screen = grtest::SurfaceRgb(shown->image);
  std::vector<uint8_t> rgba(size_t(width) * height * 4, 0xff);
  for (int32_t row = 0; row < height; ++row)
    for (int32_t column = 0; column < width; ++column)
      std::copy_n(&screen[(size_t(y + row) * shown->image.width + size_t(x + column)) * 3], 3,
                  &rgba[(size_t(row) * width + column) * 4]);
  GrImage crop;
  crop.init(width, height, GrImageRGBA);
  crop.putRGBA(rgba.data(), 4);
  const ::testing::AssertionResult result =
      grtest::MatchesGolden(crop, name, "widgets/tests/golden");
  crop.release();
  return result;
}

FXUnicodeString u16text(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

std::u16string plain(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

BoxAnswer::BoxAnswer(FXApp* application, uint32_t retryMs)
    : application(application), retryMs(retryMs) {
  action = [this] {
    for (FXWindow* child = this->application->getRootWindow()->getFirst(); child != nullptr;
         child = child->getNext()) {
      auto* box = dynamic_cast<FXVMessageBoxImpl*>(child);
      if (box == nullptr || !box->isShown()) continue;
      ++answered;
      box->handle(box->buttonFor(0x1), fxsel(MsgCommand, FXVMessageBoxImpl::IdButtonBase + 0x1),
                  nullptr);
      return;
    }
    arm();  // not shown yet: look again
  };
}

void BoxAnswer::arm() {
  if (retryMs == 0) {
    application->addChore(this, 1);
  } else {
    application->addTimeout(retryMs, this, 1);
  }
}

}  // namespace optest
