#include "operations/describe_pending.h"

#include "core/size_format.h"
#include "operations/catalogue_texts.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "operations/pending_patterns.h"
#include "operations/pending_titles.h"
#include "operations/user_operation.h"

namespace DaProcessor {
namespace {

constexpr double kWeightScale = 1000.0;

void ReadStates(PendingItem& item, const Processor::SizeFormat& sizes) {
  SelectPendingState(kStateBefore);
  item.before = ReadPendingState(false);
  SelectPendingState(kStateAfter);
  item.after = ReadPendingState(false);
  SelectPendingState(kStateSecond);
  item.second = ReadPendingState(true);
  // One unit for the three sizes, so that they compare at a glance; it only ever grows.
  int32_t unit = 0;
  for (PendingState* state : {&item.before, &item.after, &item.second}) {
    unit = sizes.ChooseUnit(state->size_bytes, unit);
  }
  for (PendingState* state : {&item.before, &item.after, &item.second}) {
    sizes.Format(state->size_text, state->size_bytes, unit, -1);
  }
}

intptr_t UserOperationIdOfAfterState() {
  intptr_t after_id = 0;
  for (PendingStateKind kind : {kStateBefore, kStateAfter, kStateSecond}) {
    SelectPendingState(kind);
    intptr_t id = Engine().Query(da_qry::kUserWord);
    if (kind == kStateAfter) after_id = id;
  }
  return after_id;
}

void DescribeUserOperation(int32_t number) {
  intptr_t id = UserOperationIdOfAfterState();
  PendingItem item;
  item.number = number;
  item.count_marker = kDescriptionCountMarker;
  auto found = FindUserOperation(static_cast<int32_t>(id));
  if (found != UserOperationsEnd()) (*found)->Describe(item.title);
  auto weight = static_cast<uint32_t>(Engine().Query(da_qry::kItemWeight));
  Processor::String text = FormatCatalogPattern(kShortestPattern, CommonArguments(item));
  AppendDescription(text, Processor::String(), da_cmd::kSetUserWord, weight);
}

int PatternOf(const PendingItem& item, PendingForm form, PatternArguments& arguments,
              const Processor::SizeFormat& sizes) {
  switch (form) {
    case kFormShortest:
      arguments = CommonArguments(item);
      return kShortestPattern;
    case kFormShort:
      arguments = ShortArguments(item);
      return kShortPattern;
    case kFormFull:
      break;
  }
  if (item.second.is_partition) {
    arguments = JoinedArguments(item, sizes);
    return kJoinedPattern;
  }
  arguments = FullArguments(item, sizes);
  return kFullPattern;
}

// Describes one item that is not a user operation; returns its weight.
uint32_t DescribeEngineOperation(int32_t number, int32_t code, const Processor::SizeFormat& sizes) {
  PendingItem item;
  item.number = number;
  item.count_marker = kDescriptionCountMarker;
  ReadStates(item, sizes);
  item.query256 = Engine().Query(da_qry::kItemValue);
  PendingTitle title =
      ChoosePendingTitle(code, item.before, item.after, item.second, item.query256);
  if (title.slot != 0) item.title = CatalogTextOrEmpty(title.slot);
  item.special = code == 68 || (code == 35 && item.query256 != 0);
  if ((code == 8 || code == 10 || code == 72) && item.after.kind == 0) {
    item.after.kind = item.before.kind;
    item.after.kind_name = item.before.kind_name;
    item.after.label = item.before.label;
  }
  auto weight = static_cast<uint32_t>(Engine().Query(da_qry::kItemWeight));
  item.query249 = Engine().Query(da_qry::kOpenVolumeCount) != 0;
  PatternArguments arguments;
  int pattern = PatternOf(item, title.form, arguments, sizes);
  AppendDescription(FormatCatalogPattern(pattern, arguments), item.title, code, weight);
  return weight;
}

uint32_t WeightDivisor(double running_total) {
  if (running_total <= kWeightScale) return 1;
  return static_cast<uint32_t>(running_total / kWeightScale) + 1;
}

}  // namespace

void DescribePendingOperations(uint32_t position, bool flag) {
  if (DescriptionFlag()) ClearDescriptions();
  if (!flag) {
    Engine().Command(da_cmd::kPushValue, da_cmd::kKeepLocks);
    Engine().Command(da_cmd::kKeepLocks, 0);
  }
  int list_switch = flag ? da_cmd::kBackupDescriptionMode : da_cmd::kListMode;
  Engine().Command(list_switch, 1);
  Engine().Command(da_cmd::kStepItemCursor, 0);
  auto sizes = Processor::CreateSizeFormat();
  int32_t number = 0;
  double running_total = 0;
  while (Engine().Query(da_qry::kHasCurrentItem) != 0) {
    ++number;
    auto code = static_cast<int32_t>(Engine().Query(da_qry::kItemCode));
    if (code == da_cmd::kSetUserWord) {
      DescribeUserOperation(number);
    } else {
      running_total += DescribeEngineOperation(number, code, *sizes);
    }
    Engine().Command(da_cmd::kStepItemCursor, 1);
  }
  FinishDescriptions(kDescriptionCountMarker, DecimalText(static_cast<int32_t>(DescriptionCount())),
                     WeightDivisor(running_total));
  SetDescriptionPosition(position);
  Engine().Command(list_switch, 0);
  if (!flag) Engine().Command(da_cmd::kPopValue, da_cmd::kKeepLocks);
}

}  // namespace DaProcessor
