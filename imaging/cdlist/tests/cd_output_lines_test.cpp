// The recorder program's output lines, rule by rule.

#include <gtest/gtest.h>

#include <string>

#include "imaging/cdlist/cd_output_lines.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

TEST(CDOutputLines, TocKeepsTheLastTrackAndTheLeadOut) {
  uint32_t track = 0;
  uint32_t leadOut = 0;
  for (const char* line : {
           "track:   1 lba:         0 (        0) 00:02:00 adr: 1 control: 4 mode: 1",
           "track:   2 lba:     17550 (    70200) 03:56:00 adr: 1 control: 4 mode: 1",
           "track:   3 lba:12",  // no blank after the number
           "track:lout lba:     20000 (    80000) 04:28:50 adr: 1 control: 4 mode: -1",
           " track:   4 lba:     30000 (   120000) indented lines are not track lines",
       })
    ScanTocLine(line, track, leadOut);
  EXPECT_EQ(track, 17550u);
  EXPECT_EQ(leadOut, 20000u);
}

TEST(CDOutputLines, AtipLinesDecideTheCapacity) {
  struct Case {
    const char* line;
    bool decides;
    uint32_t value;
  };
  const Case cases[] = {
      {"ATIP start of lead in:  -150 (00:00/00)", true, 0},
      {"ATIP start of lead in:  -11634 (97:26/66)", false, 7},
      {"ATIP start of lead out: 359849 (79:59/74)", true, 359849},
      {"ATIP start of lead out: 359849", false, 7},
      {"ATIP start of lead out: 359849 (79:59/74) trailing", false, 7},
      {"  ATIP start of lead out: 359849 (79:59/74)", false, 7},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    uint32_t value = 7;
    EXPECT_EQ(ScanAtipLine(test.line, value), test.decides);
    EXPECT_EQ(value, test.value);
  }
}

TEST(CDOutputLines, MultiSessionReadsTwoNumbers) {
  uint32_t last = 1;
  uint32_t next = 1;
  EXPECT_FALSE(ScanMultiSessionLine("cdrecord: Cannot read session offset", last, next));
  EXPECT_FALSE(ScanMultiSessionLine("12,34 ", last, next));
  EXPECT_FALSE(ScanMultiSessionLine("12,", last, next));
  EXPECT_EQ(last, 1u);
  EXPECT_TRUE(ScanMultiSessionLine("0,28950", last, next));
  EXPECT_EQ(last, 0u);
  EXPECT_EQ(next, 28950u);
  EXPECT_TRUE(ScanMultiSessionLine("4294967295,99999999999", last, next));
  EXPECT_EQ(next, UINT32_MAX) << "an overlong number saturates";
}

TEST(CDOutputLines, CapabilitiesShowARecorderAndItsIdentity) {
  struct Case {
    const char* line;
    bool recorder;
  };
  const Case cases[] = {
      {"  Does write CD-R media", true},
      {"Does write CD-R media.", false},
      {"Device seems to be: Generic mmc2 DVD-R/DVD-RW.", false},
      {"Device seems to be: ", false},
      {"Device seems to be: Philips CDD-2000", true},
      {" Device seems to be: Philips CDD-2000", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    RecorderInfo record;
    bool recorder = false;
    ScanCapabilityLine(test.line, record, recorder);
    EXPECT_EQ(recorder, test.recorder);
  }

  RecorderInfo record;
  bool recorder = false;
  for (const char* line : {
           "Vendor_info    : 'HL-DT-ST'",
           "Identification : 'DVDRAM GH24NSD1 '",
           "Revision       : 'LG00'",
           "Vendor_info    : 'TOOLONGXX'",
           "Identification : 'SHORT'",
           "Revision       : 'L0'",
           "  Current write speed:  4234 kB/s (CD  24x, DVD  3x)",
           "  Maximum write speed: 7056 kB/s",
       })
    ScanCapabilityLine(line, record, recorder);
  EXPECT_FALSE(recorder);
  EXPECT_STREQ(record.vendor.data(), "HL-DT-ST");
  EXPECT_STREQ(record.product.data(), "DVDRAM GH24NSD1");
  EXPECT_STREQ(record.revision.data(), "LG00");
  EXPECT_EQ(record.writeSpeed, 4234u);

  using namespace std::string_literals;
  ScanCapabilityLine("Vendor_info    : 'AB\0CD\0  '"s, record, recorder);
  EXPECT_STREQ(record.vendor.data(), "AB CD") << "inner NULs become blanks, trailing ones go";
}

TEST(CDOutputLines, BurnMonitorFollowsFifoReportsUntilBurnFreeIsOn) {
  struct Step {
    const char* text;
    bool burnFreeOn;
    bool fifoLow;
  };
  const Step steps[] = {
      {"BURN-Free is OFF.\n", false, false},
      {"Track 01:    1 of   10 MB written (fifo  10%) [buf  99%]  16.0x.\r", false, true},
      {"Track 01:    2 of   10 MB written (fifo  25%) [buf  99%]\r", false, false},
      {"x(fifo 24%)\r", false, true},
      {"(fifo24%)\n(fifo 90 %)\n", false, true},
      {"Turning BURN-Free on\n", true, true},
      {"(fifo   5%)\r(fifo 100%)\r", true, true},
      {"BURN-Free is off\nsays BURN-Free is on\n", false, true},
      {"BURN-Free is ON. and more\r(fifo 50%)\n", false, false},
  };
  BurnFlags flags;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    ScanBurnOutput(step.text, flags);
    EXPECT_EQ(flags.burnFreeOn.load(), step.burnFreeOn);
    EXPECT_EQ(flags.fifoLow.load(), step.fifoLow);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
