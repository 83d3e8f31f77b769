// The geometry kept in the registry under a window's settings name.

#include <gtest/gtest.h>

#include "toolkit/io/registry.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

// A window whose default size is 40 x 30.
class SizedWindow : public wintest::TestContainer {
 public:
  using TestContainer::TestContainer;
  int32_t getDefaultWidth() override { return 40; }
  int32_t getDefaultHeight(int32_t) override { return 30; }
};

class WindowSettings : public wintest::WindowTest {
 protected:
  FXRegistry& registry() { return *application().getRegistry(); }
  bool has(const char16_t* key) {
    return registry().existingEntry(FXUnicodeString::fromUtf16(u"SettingsTest"),
                                    FXUnicodeString::fromUtf16(key));
  }
  int32_t entry(const char16_t* key) {
    return registry().readIntEntry(FXUnicodeString::fromUtf16(u"SettingsTest"),
                                   FXUnicodeString::fromUtf16(key), -999);
  }
};

TEST_F(WindowSettings, DestroyWritesOnlyTheSidesThatDifferFromTheDefault) {
  struct Case {
    int32_t width, height;
    bool shown;
    bool widthWritten, heightWritten;
  };
  for (const Case& c : {Case{40, 30, true, false, false}, Case{41, 30, false, true, false},
                        Case{40, 31, true, false, true}}) {
    registry().deleteSection(FXUnicodeString::fromUtf16(u"SettingsTest"));
    auto* window = new SizedWindow(&application(), nullptr, 0, 7, 8, c.width, c.height);
    window->setSettingsName(u"SettingsTest");
    window->create();
    if (c.shown) window->show();
    window->destroy();
    EXPECT_EQ(entry(u"X"), 7);
    EXPECT_EQ(entry(u"Y"), 8);
    EXPECT_EQ(has(u"Width"), c.widthWritten) << c.width;
    EXPECT_EQ(has(u"Height"), c.heightWritten) << c.height;
    EXPECT_EQ(entry(u"Shown"), c.shown ? 1 : 0);
    delete window;
  }
}

TEST_F(WindowSettings, CreateReadsTheSettingsOnceAndKeepsWhatIsAbsent) {
  const FXUnicodeString section = FXUnicodeString::fromUtf16(u"SettingsTest");
  registry().writeIntEntry(section, FXUnicodeString::fromUtf16(u"X"), 21);
  registry().writeIntEntry(section, FXUnicodeString::fromUtf16(u"Height"), 55);
  registry().writeIntEntry(section, FXUnicodeString::fromUtf16(u"Shown"), 1);
  auto* window = new SizedWindow(&application(), nullptr, 0, 7, 8, 77, 30);
  window->setSettingsName(u"SettingsTest");
  window->create();
  EXPECT_EQ(window->getX(), 21);
  EXPECT_EQ(window->getY(), 8);
  EXPECT_EQ(window->getWidth(), 77);
  EXPECT_EQ(window->getHeight(), 55);
  EXPECT_TRUE(window->isShown());
  // A second create after destroy does not read them again.
  window->destroy();
  registry().writeIntEntry(section, FXUnicodeString::fromUtf16(u"X"), 99);
  window->create();
  EXPECT_EQ(window->getX(), 21);
}

TEST_F(WindowSettings, WithoutANameNothingIsReadOrWritten) {
  auto* window = new SizedWindow(&application(), nullptr, 0, 7, 8, 77, 30);
  EXPECT_FALSE(window->readSettings());
  window->create();
  window->destroy();
  EXPECT_FALSE(registry().existingSection(FXUnicodeString::fromUtf16(u"SettingsTest")));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
