// The operation dialog's fields over the scripted engine: which file systems, cluster sizes,
// drive letters and partition kinds each offers and which it shows as chosen, that listing puts
// the pending operation back as it found it, what a choice writes into the engine, and the
// label field's limit.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_cluster_combo_box.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_fs_combo_box.h"
#include "diskadmin/da_fs_group_box.h"
#include "diskadmin/da_label_field.h"
#include "diskadmin/da_letter_combo_box.h"
#include "diskadmin/da_pt_combo_box.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/operation_fixture.h"
#include "operations/fs_manager.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/text_field.h"

namespace VELMORA_TEST_FILE {
namespace {

using Commands = std::vector<std::pair<int, intptr_t>>;
constexpr uint32_t kFieldId = 73;

std::vector<intptr_t> itemValues(const FXComboBox& box) {
  std::vector<intptr_t> values;
  for (int32_t i = 0; i < box.getNumItems(); ++i)
    values.push_back(reinterpret_cast<intptr_t>(box.getItemData(i)));
  return values;
}

std::vector<std::u16string> itemTexts(const FXComboBox& box) {
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < box.getNumItems(); ++i) texts.push_back(datest::text(box.getItemText(i)));
  return texts;
}

intptr_t currentValue(const FXComboBox& box) {
  const int32_t index = box.getCurrentItem();
  return index < 0 ? -1 : reinterpret_cast<intptr_t>(box.getItemData(index));
}

// Chooses the item of the value as the user's click does.
void choose(FXComboBox& box, intptr_t value) {
  for (int32_t i = 0; i < box.getNumItems(); ++i)
    if (reinterpret_cast<intptr_t>(box.getItemData(i)) == value) box.setCurrentItem(i);
  box.handle(&box, fxsel(MsgCommand, 0), nullptr);
}

class FieldsTest : public datest::OperationTest {
 protected:
  uint32_t notice() const { return fxsel(MsgChanged, kFieldId); }
};

struct FsCase {
  const char* name;
  int32_t current;
  intptr_t computed;  // query 160
  intptr_t option;    // the pending cluster choice; 0: the engine's default
  std::set<int32_t> accepted;
  std::vector<intptr_t> listed;
  intptr_t chosen;
};

TEST_F(FieldsTest, FileSystemBoxListsTheAcceptedKindsAndPutsThePendingOperationBack) {
  const FsCase cases[] = {
      {"accepted kinds in the manager's order", 9, 1, 16, {9, 8, 6, 0}, {6, 9, 8}, 9},
      {"no kind yet: none is listed too", 0, 1, 0, {4, 0}, {4, 0}, 0},
      {"computed result 12 lists none", 4, 12, 0, {4, 0}, {4, 0}, 4},
      {"nothing accepted", 9, 1, 32, {}, {}, -1},
  };
  auto* box = new FXVDaFSComboBox(frame, processor.get(), &recorder, kFieldId, 0);
  createHost();
  for (const FsCase& c : cases) {
    SCOPED_TRACE(c.name);
    acceptedKinds = c.accepted;
    setPending(c.current, c.option);
    engine.queries[da_qry::kPendingKind] = c.computed;
    engine.ClearCommands();
    box->updateFromTarget(0x1);
    EXPECT_EQ(itemValues(*box), c.listed);
    EXPECT_EQ(currentValue(*box), c.chosen);
    EXPECT_EQ(box->getNumVisible(), int32_t(c.listed.size()));
    const Commands sent = sentCommands();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front(), std::make_pair(int(da_cmd::kBlockSectorsWanted), intptr_t(0)));
    EXPECT_EQ(sent[sent.size() - 2], std::make_pair(int(da_cmd::kFsType), intptr_t(c.current)));
    EXPECT_EQ(sent.back(), std::make_pair(int(da_cmd::kBlockSectorsWanted), c.option));
    EXPECT_EQ(engine.queries[da_qry::kFsType], c.current);
    EXPECT_EQ(engine.queries[da_qry::kPendingBlockSectors], c.option != 0 ? 1 : 0);
  }
  engine.ClearCommands();
  box->updateFromTarget(0x400);
  EXPECT_TRUE(sentCommands().empty()) << "only 0x1 and 0x10 list anew";
}

TEST_F(FieldsTest, FileSystemChoiceKeepsTheLabelAndDropsTheClusterChoice) {
  acceptedKinds = {9, 8};
  setPending(9, 16);
  setFatLabel("DATA");
  auto* box = new FXVDaFSComboBox(frame, processor.get(), &recorder, kFieldId, 0);
  createHost();
  box->updateFromTarget(0x10);
  engine.ClearCommands();
  choose(*box, 8);
  const Commands sent = sentCommands();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], std::make_pair(int(da_cmd::kFsType), intptr_t(8)));
  EXPECT_EQ(sent[1], std::make_pair(int(da_cmd::kBlockSectorsWanted), intptr_t(0)));
  EXPECT_EQ(sent[2].first, da_cmd::kSetLabel);
  EXPECT_EQ(storedLabels, std::vector<std::u16string>{u"DATA"});
  EXPECT_EQ(recorder.selectors, std::vector<uint32_t>{notice()});
}

TEST_F(FieldsTest, FileSystemGroupDisablesTheKindsTheEngineRefuses) {
  acceptedKinds = {9, 8};
  setPending(9, 0);
  auto* group = new FXVDaFSGroupBox(frame, processor.get(), FXUnicodeString::fromUtf16(u"FS"),
                                    &recorder, kFieldId, 0);
  createHost();
  group->updateFromTarget(0x1);
  std::vector<std::tuple<int32_t, bool, bool>> radios;  // kind, checked, enabled
  for (FXWindow* child = group->getFirst(); child != nullptr; child = child->getNext()) {
    auto* radio = dynamic_cast<FXRadioButton*>(child);
    if (radio != nullptr)
      radios.emplace_back(int32_t(radio->getSelector()) - 62, radio->getCheck() != 0,
                          radio->isEnabled());
  }
  const std::vector<std::tuple<int32_t, bool, bool>> expected = {
      {6, false, false}, {9, true, true},    {8, false, true},   {4, false, false},
      {3, false, false}, {1, false, false},  {5, false, false},  {2, false, false},
      {10, false, false}, {0, false, false}};
  EXPECT_EQ(radios, expected);
  EXPECT_EQ(engine.queries[da_qry::kFsType], 9);
  engine.ClearCommands();
  group->handle(nullptr, fxsel(MsgCommand, 62 + 8), nullptr);
  const Commands sent = sentCommands();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), std::make_pair(int(da_cmd::kFsType), intptr_t(8)));
  EXPECT_EQ(recorder.selectors, std::vector<uint32_t>{notice()});
}

// A processor whose manager offers the FAT kinds only.
class FatOnlyProcessor : public FXVDaProcessor {
 public:
  using FXVDaProcessor::FXVDaProcessor;
  DaProcessor::FsManager* customFsManager() override { return new FatOnly; }

 private:
  class FatOnly : public DaProcessor::FsManager {
   public:
    bool Offers(int kind) const override { return kind == 8 || kind == 9; }
  };
};

TEST_F(FieldsTest, FileSystemFieldsOfferOnlyTheManagersKinds) {
  acceptedKinds = {9, 8, 6, 4};
  setPending(9, 0);
  FatOnlyProcessor fatOnly(browser.get(), nullptr, 0);
  auto* box = new FXVDaFSComboBox(frame, &fatOnly, &recorder, kFieldId, 0);
  auto* group = new FXVDaFSGroupBox(frame, &fatOnly, FXUnicodeString(), &recorder, kFieldId, 0);
  createHost();
  box->updateFromTarget(0x1);
  EXPECT_EQ(itemValues(*box), (std::vector<intptr_t>{9, 8}));
  std::vector<uint32_t> ids;
  for (FXWindow* child = group->getFirst(); child != nullptr; child = child->getNext())
    if (dynamic_cast<FXRadioButton*>(child) != nullptr) ids.push_back(child->getSelector());
  EXPECT_EQ(ids, (std::vector<uint32_t>{62 + 9, 62 + 8}));
  EXPECT_EQ(datest::text(box->getItemText(0)), datest::text(fileSystemName(9)));
}

struct ClusterCase {
  const char* name;
  int32_t kind;
  intptr_t option;  // 0: the engine's default
  std::set<intptr_t> accepted;
  std::vector<std::u16string> texts;
  intptr_t chosen;
  bool enabled;
};

TEST_F(FieldsTest, ClusterBoxListsTheDefaultAndThePowersOfTwoTheEngineTakes) {
  const ClusterCase cases[] = {
      {"the default chosen",
       9,
       0,
       {1, 2, 4, 8, 16, 32, 64},
       {u"Default (4 KB)", u"512 B", u"1 KB", u"2 KB", u"4 KB", u"8 KB", u"16 KB", u"32 KB"},
       0,
       true},
      {"a size chosen",
       6,
       16,
       {4, 8, 16},
       {u"Default (4 KB)", u"2 KB", u"4 KB", u"8 KB"},
       16,
       true},
      {"HPFS has no choice", 7, 0, {1, 2, 4, 8}, {}, -1, false},
      {"swap has no choice", 10, 0, {1, 2, 4, 8}, {}, -1, false},
  };
  acceptedKinds = {3, 4, 6, 7, 8, 9, 10};
  auto* box = new FXVDaClusterComboBox(frame, &recorder, kFieldId, 0);
  createHost();
  for (const ClusterCase& c : cases) {
    SCOPED_TRACE(c.name);
    acceptedClusters = c.accepted;
    setPending(c.kind, c.option);
    engine.ClearCommands();
    box->updateFromTarget(0x11);
    EXPECT_EQ(itemTexts(*box), c.texts);
    EXPECT_EQ(currentValue(*box), c.chosen);
    EXPECT_EQ(box->isEnabled(), c.enabled);
    EXPECT_EQ(engine.queries[da_qry::kPendingBlockSectors], c.option != 0 ? 1 : 0);
    if (c.enabled) {
      EXPECT_EQ(sentCommands().back(),
                std::make_pair(int(da_cmd::kBlockSectorsWanted), c.option));
      EXPECT_EQ(box->getNumVisible(), int32_t(c.texts.size()));
    }
  }
  setPending(9, 0);
  box->updateFromTarget(0x400);
  EXPECT_TRUE(box->isEnabled()) << "any update enables a resizable kind's choice";
  acceptedClusters = {1, 2, 4, 8, 16, 32, 64, 128};
  box->updateFromTarget(0x1);
  engine.ClearCommands();
  choose(*box, 32);
  EXPECT_EQ(sentCommands(), (Commands{{da_cmd::kBlockSectorsWanted, 32}}));
  EXPECT_EQ(recorder.selectors, std::vector<uint32_t>{notice()});
}

struct LetterCase {
  const char* name;
  uint32_t freeLetters;  // bit n: 'C' + n
  intptr_t current;      // query 54
  std::vector<intptr_t> listed;
  intptr_t chosen;
  int32_t rows;
};

TEST_F(FieldsTest, LetterBoxListsTheFreeLettersAndThePartitionsOwn) {
  const LetterCase cases[] = {
      {"own letter though used", 0b1011, 'E', {'C', 'D', 'E', 'F', 127}, 'E', 5},
      {"no letter", 0b0110, 0, {'D', 'E', 127}, 127, 3},
      {"a letter before C", 0b0001, 'A', {'C', 127}, 127, 2},
      {"at most ten rows", 0xFFFFFF, 'D', {}, 'D', 10},
  };
  auto* box = new FXVDaLetterComboBox(frame, &recorder, kFieldId, 0);
  createHost();
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.queries[da_qry::kFreeLetterMask] = c.freeLetters;
    engine.queries[da_qry::kDriveLetter] = c.current;
    box->updateFromTarget(0x10);
    if (!c.listed.empty()) {
      EXPECT_EQ(itemValues(*box), c.listed);
    }
    EXPECT_EQ(currentValue(*box), c.chosen);
    EXPECT_EQ(box->getNumVisible(), c.rows);
  }
  EXPECT_EQ(box->getNumItems(), 25);
  EXPECT_EQ(datest::text(box->getItemText(0)), u"C:");
  EXPECT_EQ(datest::text(box->getItemText(24)), datest::catalogueText(478));
  engine.ClearCommands();
  choose(*box, 'K');
  choose(*box, 127);
  EXPECT_EQ(sentCommands(), (Commands{{da_cmd::kSetDriveLetter, 'K'}, {da_cmd::kSetDriveLetter, 127}}));
  EXPECT_EQ(recorder.selectors, (std::vector<uint32_t>{notice(), notice()}));
}

TEST_F(FieldsTest, PrimaryBoxFollowsTheEngineAndIsFixedWhenTheEngineSaysSo) {
  auto* box = new FXVDaPTComboBox(frame, &recorder, kFieldId, 0);
  createHost();
  EXPECT_EQ(itemTexts(*box),
            (std::vector<std::u16string>{datest::catalogueText(1767), datest::catalogueText(1768)}));
  const struct {
    intptr_t primary;
    intptr_t fixed;
    intptr_t chosen;
    bool enabled;
  } cases[] = {{1, 0, 1, true}, {0, 0, 0, true}, {1, 1, 1, false}};
  for (const auto& c : cases) {
    engine.queries[da_qry::kIsPrimary] = c.primary;
    engine.queries[da_qry::kOneKindOnly] = c.fixed;
    box->updateFromTarget(0x400);
    EXPECT_EQ(currentValue(*box), c.chosen);
    EXPECT_EQ(box->isEnabled(), c.enabled);
  }
  engine.ClearCommands();
  choose(*box, 0);
  EXPECT_EQ(sentCommands(), (Commands{{da_cmd::kWantPrimary, 0}}));
  EXPECT_EQ(recorder.selectors, std::vector<uint32_t>{notice()});
}

TEST_F(FieldsTest, LabelFieldTakesTheFileSystemsLengthAndHalfForNtfs) {
  const struct {
    int32_t kind;
    int32_t columns;
    bool enabled;
  } cases[] = {{9, 11, true}, {8, 11, true}, {6, 32, true}, {4, 16, true},
               {5, 12, true}, {0, 0, false}, {10, 0, false}};
  setPending(9, 0);
  setFatLabel("DATA");
  auto* field = new FXVDaLabelField(frame, &recorder, kFieldId, 0);
  createHost();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    engine.queries[da_qry::kFsType] = c.kind;
    field->updateFromTarget(0x1);
    EXPECT_EQ(field->getTextField()->isEnabled(), c.enabled);
    if (c.enabled) {
      EXPECT_EQ(field->getTextField()->getColumnCount(), c.columns);
    }
    EXPECT_EQ(datest::text(field->getTextField()->getText()), c.enabled ? u"DATA" : u"");
  }
}

TEST_F(FieldsTest, LabelFieldRefusesALabelLongerThanTheFileSystemHolds) {
  setPending(9, 0);
  setFatLabel("DATA");
  auto* field = new FXVDaLabelField(frame, &recorder, kFieldId, 0);
  createHost();
  field->updateFromTarget(0x1);
  FXTextField* text = field->getTextField();
  const auto type = [text](const char16_t* units) {
    text->setCursorPos(text->getText().length());
    text->handle(text, fxsel(MsgCommand, FXTextField::IdInsertString), const_cast<char16_t*>(units));
  };
  type(u"1234567");
  EXPECT_EQ(datest::text(text->getText()), u"DATA1234567");
  EXPECT_EQ(storedLabels, std::vector<std::u16string>{u"DATA1234567"});
  EXPECT_NE(field->getFlags() & FXVDaLabelField::FlagTyped, 0u);
  type(u"X");
  EXPECT_EQ(datest::text(text->getText()), u"DATA1234567") << "the twelfth character is refused";
  EXPECT_EQ(storedLabels.size(), 1u) << "nothing cut goes to the engine";
  EXPECT_EQ(recorder.selectors, std::vector<uint32_t>{notice()});
  // Leaving the field stores the typed label once more and forgets that it was typed.
  field->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  EXPECT_EQ(storedLabels.size(), 2u);
  EXPECT_EQ(field->getFlags() & FXVDaLabelField::FlagTyped, 0u);
  field->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  EXPECT_EQ(storedLabels.size(), 2u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
