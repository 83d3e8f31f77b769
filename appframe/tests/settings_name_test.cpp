#include <gtest/gtest.h>

#include "appframe/velmora_registry.h"

namespace VELMORA_TEST_FILE {

struct NameCase {
  const char16_t* program;
  const char16_t* settings;
};

// Only a '.' of the file's own name is cut.
TEST(SettingsNameTest, FollowsTheProgramFile) {
  const NameCase cases[] = {
      {u"/bin/tool.bin", u"/bin/tool.ini"},
      {u"/a.b/prog.x", u"/a.b/prog.ini"},
      {u"/a.b/prog", u"/a.b/prog.ini"},
      {u"/bin/tool", u"/bin/tool.ini"},
      {u"tool.x.y", u"tool.x.ini"},
      {u"", u".ini"},
  };
  for (const NameCase& entry : cases) {
    const FXUnicodeString name =
        FXVRegistry::settingsNameFor(FXUnicodeString::fromUtf16(entry.program));
    EXPECT_EQ(std::u16string(name.text()), std::u16string(entry.settings))
        << std::string(entry.program, entry.program + std::char_traits<char16_t>::length(entry.program));
  }
}

}  // namespace VELMORA_TEST_FILE
