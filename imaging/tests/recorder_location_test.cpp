#include "imaging/fwriter/recorder_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

template <size_t kSize>
void Set(std::array<char, kSize>& field, const char* text) {
  const size_t length = std::min(std::strlen(text), kSize - 1);
  std::memcpy(field.data(), text, length);
  field[length] = '\0';
}

RecorderInfo Record(uint32_t kind, const char* device, const char16_t* drivePath,
                    const char* vendor, const char* product, const char* revision,
                    bool noDrivePath = false) {
  RecorderInfo record;
  record.kind = kind;
  Set(record.device, device);
  for (size_t i = 0; drivePath[i] && i + 1 < record.drivePath.size(); ++i)
    record.drivePath[i] = drivePath[i];
  record.noDrivePath = noDrivePath;
  Set(record.vendor, vendor);
  Set(record.product, product);
  Set(record.revision, revision);
  return record;
}

TEST(FormatRecorderLocation, NamesTheKindDeviceDriveAndModel) {
  struct Case {
    RecorderInfo record;
    const char* expected;
  };
  const Case cases[] = {
      {Record(kCdRecorder, "dev=/dev/sg1", u"E:\\", "VELMORA", "DVD-RW 8X", "1.02"),
       "\\cdrecorder\\dev=/dev/sg1|E:\\|VELMORA\\DVD-RW 8X 1.02|"},
      {Record(kTapeDrive, "/dev/nst0", u"", "TAPECO", "DLT", "A1"),
       "\\taperecorder\\/dev/nst0||TAPECO\\DLT A1|"},
      {Record(kCdRecorder, "dev=/dev/sg1", u"E:\\", "V", "P", "", true),
       "\\cdrecorder\\dev=/dev/sg1||V\\P|"},
      {Record(kCdRecorder, "dev=a|b", u"E:\\", "V|X", "P|Q", "1|2"),
       "\\cdrecorder\\dev=a_b|E:\\|V_X\\P_Q 1_2|"},
      {Record(kListedDevice, "dev=/dev/sg1", u"E:\\", "V", "P", "1"), ""},
      {Record(0, "x", u"", "V", "P", "1"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(FormatRecorderLocation(c.record)), c.expected);
}

TEST(FormatRecorderLocation, FullFieldsStayWithinTheirSize) {
  RecorderInfo record = Record(kCdRecorder, "", u"", "", "", "");
  record.device.fill('d');
  record.vendor.fill('v');
  record.product.fill('p');
  record.revision.fill('r');
  EXPECT_EQ(Narrow(FormatRecorderModel(record)),
            std::string(9, 'v') + "\\" + std::string(17, 'p') + " rrrrr");
  EXPECT_EQ(FormatRecorderLocation(record).find(u'|'),
            std::u16string(kCdRecorderPrefix).size() + 56);
}

TEST(HasThreeSeparators, MovesPastTheThirdOrToTheEnd) {
  const char16_t text[] = u"\\cdrecorder\\a|b|c|rest";
  const char16_t* cursor = text;
  EXPECT_TRUE(HasThreeSeparators(cursor));
  EXPECT_EQ(Narrow(cursor), "rest");

  const char16_t two[] = u"a|b|c";
  cursor = two;
  EXPECT_FALSE(HasThreeSeparators(cursor));
  EXPECT_EQ(*cursor, 0);
  EXPECT_EQ(cursor, two + 5);
}

TEST(MatchRecorderLocation, ScoresEachMatchingField) {
  const RecorderInfo record = Record(kCdRecorder, "dev=/dev/sg1", u"E:\\", "V", "P", "1");
  struct Case {
    const char16_t* location;
    uint32_t score;
  };
  const Case cases[] = {
      {u"\\cdrecorder\\dev=/dev/sg1|E:\\|V\\P 1|", 1 | 2 | 8 | 4},
      {u"\\cdrecorder\\dev=/dev/sg2|E:\\|V\\P 1|", 1 | 8 | 4},
      {u"\\cdrecorder\\dev=/dev/sg1||V\\P 1|", 1 | 2 | 4},
      {u"\\cdrecorder\\dev=/dev/sg1|F:\\|V\\P 2|", 1 | 2},
      {u"\\cdrecorder\\x|y|z|", 1},
      {u"\\taperecorder\\dev=/dev/sg1|E:\\|V\\P 1|", 0},
      {u"dev=/dev/sg1|E:\\|V\\P 1|", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchRecorderLocation(c.location, record), c.score) << Narrow(c.location);
  EXPECT_EQ(MatchRecorderLocation(u"\\taperecorder\\/dev/nst0||T\\D 1|",
                                  Record(kTapeDrive, "/dev/nst0", u"", "T", "D", "1")),
            1u | 2 | 4);
}

TEST(FindBestCDRecorder, PicksTheFirstBestRecord) {
  RecorderList list;
  list.push_back(Record(kCdRecorder, "dev=/dev/sg0", u"D:\\", "V", "OLD", "1"));
  list.push_back(Record(kCdRecorder, "dev=/dev/sg1", u"E:\\", "V", "NEW", "2"));
  list.push_back(Record(kCdRecorder, "dev=/dev/sg2", u"F:\\", "V", "NEW", "2"));
  list.push_back(Record(kTapeDrive, "/dev/nst0", u"", "T", "D", "1"));
  const RecorderInfo& second = *std::next(list.begin());
  const RecorderInfo& tape = list.back();

  // The stored location names the second recorder exactly; what follows it is left to the caller.
  std::u16string stored = FormatRecorderLocation(second) + u"more";
  const char16_t* cursor = stored.c_str();
  EXPECT_EQ(FindBestCDRecorder(cursor, list), &second);
  EXPECT_EQ(Narrow(cursor), "more");

  // The device moved: the model alone ties the second and third, and the first of them wins.
  const char16_t moved[] = u"\\cdrecorder\\dev=/dev/sg9||V\\NEW 2|";
  cursor = moved;
  EXPECT_EQ(FindBestCDRecorder(cursor, list), &second);

  const char16_t tapeLocation[] = u"\\taperecorder\\/dev/nst0||T\\D 1|";
  cursor = tapeLocation;
  EXPECT_EQ(FindBestCDRecorder(cursor, list), &tape);
}

TEST(FindBestCDRecorder, FindsNothingWithoutAFullLocationOrRecords) {
  RecorderList list;
  list.push_back(Record(kCdRecorder, "dev=/dev/sg1", u"E:\\", "V", "P", "1"));

  const char16_t twoSeparators[] = u"\\cdrecorder\\dev=/dev/sg1|E:\\|V\\P 1";
  const char16_t* cursor = twoSeparators;
  EXPECT_EQ(FindBestCDRecorder(cursor, list), nullptr);
  EXPECT_EQ(*cursor, 0);

  const char16_t otherKind[] = u"\\taperecorder\\dev=/dev/sg1|E:\\|V\\P 1|";
  cursor = otherKind;
  EXPECT_EQ(FindBestCDRecorder(cursor, list), nullptr);

  const char16_t full[] = u"\\cdrecorder\\dev=/dev/sg1|E:\\|V\\P 1|";
  cursor = full;
  EXPECT_EQ(FindBestCDRecorder(cursor, RecorderList{}), nullptr);
  EXPECT_EQ(cursor, full);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
