// The operations' parameter controls over the scripted engine: what each writes into the pending
// edit for a value, a step or a limit, exactly, and what it reads back.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "operations/da_label.h"
#include "operations/da_operation.h"
#include "operations/da_value_control.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;

constexpr uint32_t kBytes = DaValueControl::kValueInBytes;
constexpr uint32_t kCylinderStep = DaValueControl::kStepByCylinder;
constexpr uint32_t kFraction = Processor::SizeControl::kStepByFraction;

class CountingOperation : public Operation {
 public:
  void ControlChanged(Processor::Control*, int32_t) override { ++changes; }
  int changes = 0;
};

// A create edit of a disk with 16 heads and 63 sectors per track, 512-byte sectors: the room
// begins at sector 63 and holds 10,000 sectors; the engine puts a start on the next multiple of
// 16 and keeps the size it is given.
class CreateEdit {
 public:
  CreateEdit() {
    engine.queries = {{244, 15},    {245, 63}, {261, 512}, {207, 63},
                      {210, 10000}, {91, 1},   {247, 100}, {246, 5000}};
    engine.command_effects[76] = [this](intptr_t start) { start_ = (uint32_t(start) + 15) & ~15u; };
    engine.command_effects[93] = [this](intptr_t size) { size_ = uint32_t(size); };
    engine.query_functions[216] = [this] { return intptr_t(start_); };
    engine.query_functions[161] = [this] { return intptr_t(start_); };
    engine.query_functions[217] = [this] { return intptr_t(size_); };
  }

  // The commands sent with code, in order.
  std::vector<intptr_t> Sent(int code) {
    std::vector<intptr_t> values;
    for (auto [sent, value] : engine.Commands())
      if (sent == code) values.push_back(value);
    return values;
  }

  void Place(uint32_t start, uint32_t size) {
    start_ = start;
    size_ = size;
  }

  ScriptedEngine engine;
  CountingOperation owner;

 private:
  uint32_t start_ = 64;
  uint32_t size_ = 2000;
};

TEST(ValueControlTest, StepsWriteTheValuePlusOrMinusTheStepAndNeverBelowZero) {
  struct Case {
    uint32_t flags;
    uint32_t value;
    intptr_t up;
    intptr_t down;
  };
  const Case cases[] = {
      {0, 10, 11, 9},
      {0, 0, 1, 0},
      {kCylinderStep, 500, 500 + 1008, 0},  // a value below one cylinder steps down to 0
      {kCylinderStep, 3000, 4008, 1992},
      {kFraction, 1000, 1050, 950},
      {kFraction | kCylinderStep, 10, 10, 10},  // 5 % of 10 truncates to no step at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << ", value " << c.value);
    CreateEdit edit;
    edit.Place(64, c.value);
    DaValueControl size(&edit.owner, 93, 217, c.flags);
    EXPECT_EQ(size.IsChanged(0), c.value != 0);
    size.StepUp();
    size.StepDown();
    EXPECT_EQ(edit.Sent(93), (std::vector<intptr_t>{c.up, c.down}));
    EXPECT_EQ(edit.owner.changes, 2);
  }
}

TEST(ValueControlTest, SetValueIsNotKeptUntilIsChangedReadsTheEngine) {
  CreateEdit edit;
  DaValueControl size(&edit.owner, 93, 217, 0);
  ASSERT_TRUE(size.IsChanged(0));
  EXPECT_EQ(size.GetValue(), 2000);
  size.SetValue(1234.9);
  EXPECT_EQ(edit.Sent(93), std::vector<intptr_t>{1234});
  EXPECT_EQ(size.GetValue(), 2000);
  EXPECT_TRUE(size.IsChanged(0));
  EXPECT_FALSE(size.IsChanged(0));
  EXPECT_EQ(size.GetValue(), 1234);
}

TEST(ValueControlTest, BytesAreSectorsTimesTheDisksSectorSize) {
  CreateEdit edit;
  DaValueControl size(&edit.owner, 93, 217, kBytes | kCylinderStep);
  size.IsChanged(0);
  EXPECT_EQ(size.GetValue(), 2000.0 * 512);
  size.SetValue(1024 * 1024);
  size.SetValue(1000);  // 1.95 sectors, truncated
  EXPECT_EQ(edit.Sent(93), (std::vector<intptr_t>{2048, 1}));
  EXPECT_EQ(size.Step(), 16 * 63) << "the step stays in sectors";
}

TEST(ValueControlTest, WithoutASelectedDiskABytesValueWritesNothing) {
  CreateEdit edit;
  edit.engine.queries[261] = 0;
  DaValueControl size(&edit.owner, 93, 217, kBytes);
  DaSpaceBefore before(&edit.owner, kBytes);
  DaSpaceAfter after(&edit.owner, kBytes);
  edit.engine.ClearCommands();
  for (DaValueControl* control :
       {&size, static_cast<DaValueControl*>(&before), static_cast<DaValueControl*>(&after)}) {
    control->SetValue(4096);
    control->SetText(u"4 KB");
  }
  EXPECT_TRUE(edit.Sent(93).empty());
  // The space before reads its limits with a start set and set back, and no more.
  EXPECT_EQ(edit.Sent(76), (std::vector<intptr_t>{63, 64}));
}

TEST(ValueControlTest, OnlyTheSizeIsEverAtALimit) {
  struct Case {
    int command;
    int query;
    uint32_t value;
    bool lowest;
    bool highest;
  };
  const Case cases[] = {
      {93, 217, 99, true, false},   {93, 217, 100, true, false},   {93, 217, 101, false, false},
      {93, 217, 5000, false, true}, {93, 217, 7000, false, true},  {76, 216, 0, false, false},
      {76, 216, 100, false, false}, {76, 216, 9000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << c.command << ", value " << c.value);
    CreateEdit edit;
    edit.Place(c.value, c.value);
    DaValueControl control(&edit.owner, c.command, c.query, 0);
    control.IsChanged(0);
    EXPECT_EQ(control.AtLowest(), c.lowest);
    EXPECT_EQ(control.AtHighest(), c.highest);
    EXPECT_EQ(control.CanStepDown(), !c.lowest);
    EXPECT_EQ(control.CanStepUp(), !c.highest);
  }
}

TEST(SpaceControlTest, SpaceBeforeIsTheStartAboveTheLowestAndStaysInsideTheRoom) {
  struct Case {
    double value;
    intptr_t start;
  };
  const Case cases[] = {
      {0, 63},      {-5, 63},      {100, 163},     {100.7, 163},
      {9936, 9999}, {9999, 10062}, {10000, 10062}, {20000, 10062},  // lowest + room - 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CreateEdit edit;
    DaSpaceBefore before(&edit.owner, 0);
    before.SetValue(c.value);
    EXPECT_EQ(edit.Sent(76).back(), c.start);
  }
}

TEST(SpaceControlTest, SpaceAfterIsTheRoomLeftBehindThePartition) {
  struct Case {
    double value;
    intptr_t start;
  };
  // The last start that fits 2,000 sectors: 63 + 10,000 - 2,000.
  const Case cases[] = {
      {0, 8063}, {-1, 8063}, {100, 7963}, {100.9, 7963}, {8000, 63}, {50000, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CreateEdit edit;
    DaSpaceAfter after(&edit.owner, 0);
    edit.engine.ClearCommands();
    after.SetValue(c.value);
    EXPECT_EQ(edit.Sent(76), std::vector<intptr_t>{c.start});
  }
}

TEST(SpaceControlTest, TheSpacesAreReadFromTheStartInSectorsOrBytes) {
  CreateEdit edit;
  edit.Place(1024, 2000);
  DaSpaceBefore before(&edit.owner, 0);
  DaSpaceAfter after(&edit.owner, kBytes);
  before.IsChanged(0);
  after.IsChanged(0);
  EXPECT_EQ(before.GetValue(), 1024 - 63);
  EXPECT_EQ(after.GetValue(), (63.0 + 10000 - 2000 - 1024) * 512);
  edit.engine.ClearCommands();
  after.SetValue(512.0 * 100);
  EXPECT_EQ(edit.Sent(76), std::vector<intptr_t>{7963});
}

TEST(SpaceControlTest, LimitsComeFromTheStartTheEngineGivesForTheLowest) {
  CreateEdit edit;
  DaSpaceBefore before(&edit.owner, 0);
  struct Case {
    uint32_t start;
    bool lowest;
    bool highest;
  };
  // The engine moves the lowest start, 63, to 64; the highest start for 2,000 sectors is 8,063.
  const Case cases[] = {{63, true, false},    {64, true, false},   {65, false, false},
                        {8062, false, false}, {8063, false, true}, {9000, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    edit.Place(c.start, 2000);
    before.IsChanged(0);
    EXPECT_EQ(before.AtLowest(), c.lowest);
    EXPECT_EQ(before.AtHighest(), c.highest);
  }
}

TEST(SpaceControlTest, TheCacheIsReadAgainOnlyWhenTheLowestStartOrThePrimaryFlagChanged) {
  CreateEdit edit;
  edit.Place(500, 2000);
  DaSpaceBefore before(&edit.owner, 0);
  before.IsChanged(0);
  edit.engine.ClearCommands();
  before.AtLowest();
  before.AtHighest();
  // The pending start 500 is put back after the lowest was tried.
  EXPECT_EQ(edit.Sent(76), (std::vector<intptr_t>{63, 500}));

  edit.engine.ClearCommands();
  edit.engine.queries[91] = 0;  // a logical partition begins a track later
  edit.engine.queries[207] = 126;
  EXPECT_FALSE(before.AtLowest());
  EXPECT_EQ(edit.Sent(76), (std::vector<intptr_t>{126, 512}));
  edit.Place(128, 2000);
  before.IsChanged(0);
  EXPECT_TRUE(before.AtLowest()) << "the computed lowest is now 128";

  edit.engine.ClearCommands();
  edit.engine.queries[91] = 1;
  before.SetValue(0);
  EXPECT_EQ(edit.Sent(76), (std::vector<intptr_t>{126, 128, 126}));

  edit.engine.ClearCommands();
  before.SetValue(10);
  EXPECT_EQ(edit.Sent(76), std::vector<intptr_t>{136});
}

// A create edit's label as the engine keeps it: raw bytes of the kind's form.
class LabelEdit {
 public:
  explicit LabelEdit(int kind) {
    engine.queries[82] = kind;
    engine.queries[52] = reinterpret_cast<intptr_t>(raw.data());
    // The engine takes the label text over.
    engine.command_effects[52] = [this](intptr_t value) {
      auto* text = reinterpret_cast<uint8_t*>(value);
      sent = reinterpret_cast<const char16_t*>(text);
      delete[] text;
    };
  }
  void SetRaw(const char* text) {
    raw.fill(' ');
    std::memcpy(raw.data(), text, std::strlen(text));
  }

  ScriptedEngine engine;
  CountingOperation owner;
  std::array<uint8_t, 64> raw{};
  std::u16string sent;
};

TEST(LabelControlTest, MaxLengthIsTheKindsLabelLengthInCharacters) {
  struct Case {
    int kind;
    int32_t characters;
  };
  const Case cases[] = {{9, 11}, {8, 11}, {4, 16}, {5, 12}, {6, 32}, {10, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LabelEdit edit(c.kind);
    DaLabel label(&edit.owner);
    EXPECT_EQ(label.MaxLength(), 0) << "until read";
    label.IsChanged(0);
    EXPECT_EQ(label.MaxLength(), c.characters);
    EXPECT_EQ(label.GetLimit(), c.characters);
  }
}

TEST(LabelControlTest, TheLabelKeptIsTheEnginesAndATextEqualToItIsNotWritten) {
  LabelEdit edit(9);
  edit.SetRaw("DATA");
  DaLabel label(&edit.owner);
  EXPECT_TRUE(label.IsChanged(0));
  EXPECT_FALSE(label.IsChanged(0));
  Processor::String text;
  EXPECT_EQ(label.GetText(text), 4);
  EXPECT_EQ(text, u"DATA");

  edit.engine.ClearCommands();
  label.SetText(u"DATA");
  EXPECT_TRUE(edit.engine.Commands().empty());
  EXPECT_EQ(edit.owner.changes, 0);

  label.SetText(u"BACKUP");
  ASSERT_EQ(edit.engine.Commands().size(), 1u);
  EXPECT_EQ(edit.engine.Commands()[0].first, 52);
  EXPECT_EQ(edit.sent, u"BACKUP");
  EXPECT_EQ(edit.owner.changes, 1);
  label.GetText(text);
  EXPECT_EQ(text, u"DATA") << "kept until the engine is read again";
  edit.SetRaw("BACKUP");
  EXPECT_TRUE(label.IsChanged(0));
  label.GetText(text);
  EXPECT_EQ(text, u"BACKUP");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
