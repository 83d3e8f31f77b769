// The record dispatch order, through the one function postProgress uses, over a display that
// writes down each operation it is asked for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/progress_base.h"

namespace VELMORA_TEST_FILE {

class LoggingDisplay : public FXVProgressBase {
 public:
  void setPosition(int32_t position) override { log.push_back("value " + std::to_string(position)); }
  void hideBar() override { log.push_back("hideBar"); }
  void setText(const Processor::String&) override { log.push_back("text"); }
  void setIcon(FXIcon*) override { log.push_back("icon"); }
  void setAnimation(FXImage* image, int32_t frames, int32_t period) override {
    log.push_back("animation " + std::string(image ? "picture " : "null ") +
                  std::to_string(frames) + " " + std::to_string(period));
  }
  void createWindow() override { log.push_back("create"); }
  void showWindow() override { log.push_back("show"); }
  void hideWindow() override { log.push_back("hide"); }
  bool isEnabled() override { return true; }

  std::vector<std::string> log;
};

struct Case {
  const char* name;
  uint32_t flags;
  bool show;
  std::vector<std::string> expected;
};

TEST(ProgressDispatch, AppliesARecordInItsOrder) {
  const std::vector<Case> cases = {
      {"text alone hides the bar", 0x1, false, {"text", "hideBar"}},
      {"text keeping the bar", 0x41, false, {"text"}},
      {"value", 0x3, false, {"text", "value 40"}},
      {"icon wins over animation", 0x30040, false, {"icon"}},
      {"animation without count or period", 0x20040, false, {"animation picture 0 0"}},
      {"animation with count", 0x60040, false, {"animation picture 12 0"}},
      {"animation with period", 0xA0040, false, {"animation picture 0 90"}},
      {"everything, then shown", 0xE0003, true,
       {"text", "value 40", "animation picture 12 90", "create", "show"}},
  };
  FXImage* const picture = reinterpret_cast<FXImage*>(0x1000);  // never dereferenced
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXVProgressRecord record;
    record.flags = c.flags;
    record.position = 40;
    record.animation = picture;
    record.animationFrames = 12;
    record.animationInterval = 90;
    LoggingDisplay display;
    applyProgressRecord(display, record, c.show);
    EXPECT_EQ(display.log, c.expected);
  }
}

}  // namespace VELMORA_TEST_FILE
