#include "operations/da_label.h"

#include "disk/fs_kind.h"
#include "operations/engine_seam.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

constexpr int kNtfs = 6;

}  // namespace

DaLabel::DaLabel(Processor::Operation* owner) : Processor::Control(owner) {}

int32_t DaLabel::GetText(Processor::String& out) {
  out = label_;
  return out.length();
}

void DaLabel::SetText(const Processor::String& text) {
  if (text == label_) return;
  SetVolumeLabel(text);
  NotifyOwner(0);
}

bool DaLabel::IsChanged(int32_t) {
  const auto kind = int(Engine().Query(da_qry::kFsType));
  max_length_ = fs_kind_label_length(kind);
  // NTFS keeps 16-bit characters in the label's bytes.
  if (kind == kNtfs) max_length_ /= 2;
  Processor::String label;
  GetVolumeLabel(label);
  if (label == label_) return false;
  label_ = label;
  return true;
}

}  // namespace DaProcessor
