#include "wizards/mover/resize_partition_info.h"

ResizePartitionInfo::ResizePartitionInfo(const FXVDaBrowserItem* parent) : FXVDaHolder(parent) {}

ResizePartitionInfo::ResizePartitionInfo(const ResizePartitionInfo& other) = default;

ResizePartitionInfo::~ResizePartitionInfo() = default;

FXVBrowserItem* ResizePartitionInfo::clone() const { return new ResizePartitionInfo(*this); }

void ResizePartitionInfo::load() { FXVDaHolder::load(); }
