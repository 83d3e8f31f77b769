#include "imaging/cdimage/cd_image_builder.h"

#include <ctime>

#include "imaging/cdimage/cd_image_errors.h"
#include "imaging/cdimage/cd_image_names.h"
#include "imaging/cdimage/iso_records.h"

namespace backupmedia {

namespace {

std::u16string_view ViewOf(const char16_t* name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

// The size of a source, or 10 when it does not fit a 32-bit size.
uint32_t SourceSize(si_file& source) {
  const uint64_t size = source.get_size();
  if (source.last_error) throw file_error(source.last_error);
  if (size > UINT32_MAX) throw fe_cannot_create;
  return uint32_t(size);
}

void PassSourceError(si_file& source) {
  if (source.last_error) throw file_error(source.last_error);
}

}  // namespace

CDImageBuilder::CDImageBuilder()
    : date_(CDDateOf(std::time(nullptr))),
      root_(std::make_unique<CDImageDir>(u"", nullptr, date_)) {}

CDImageBuilder::~CDImageBuilder() = default;

void CDImageBuilder::TakeError(file_object& from) {
  if (!from.last_error) return;
  last_error = from.last_error;
  from.last_error = fe_none;
}

CDImageBuilder::Place CDImageBuilder::Resolve(std::u16string_view path, bool create) {
  auto components = SplitCDImagePath(path);
  if (!components) return {nullptr, {}};
  CDImageDir* directory = root_.get();
  for (size_t i = 0; i + 1 < components->size(); ++i) {
    CDImageFile* next = directory->Find((*components)[i]);
    if (!next && create) next = MakeDirectory(*directory, (*components)[i]);
    if (!next || next->get_kind() != kCDDirectory) return {nullptr, {}};
    directory = static_cast<CDImageDir*>(next);
  }
  return {directory, std::move(components->back())};
}

CDImageDir* CDImageBuilder::MakeDirectory(CDImageDir& parent, const std::u16string& name) {
  parent.children.push_back(std::make_unique<CDImageDir>(name, &parent, date_));
  return static_cast<CDImageDir*>(parent.children.back().get());
}

CDImageFile* CDImageBuilder::Insert(const Place& place, std::unique_ptr<CDImageFile> entry) {
  CDImageFile* existing = place.directory->Find(place.name);
  if (!existing) {
    place.directory->children.push_back(std::move(entry));
    return place.directory->children.back().get();
  }
  if (existing->get_kind() != kCDOldFile) throw fe_cannot_create;
  return place.directory->Replace(existing, std::move(entry));
}

void CDImageBuilder::ImportSession(ri_file* source) {
  ReportInto(*this, [&] {
    if (!root_->children.empty() || boot_) throw fe_cannot_create;
    if (!source) throw fe_read;
    try {
      ReadSession(*source);
    } catch (...) {
      root_->children.clear();
      stream_ = nullptr;
      throw;
    }
  });
}

void CDImageBuilder::AddFile(const char16_t* name, std::unique_ptr<si_file> source) {
  ReportInto(*this, [&] {
    if (!source) throw fe_cannot_create;
    if (!SplitCDImagePath(ViewOf(name))) throw fe_cannot_create;
    PassSourceError(*source);
    const uint32_t size = SourceSize(*source);
    const Place place = Resolve(ViewOf(name), true);
    if (!place.directory) throw fe_cannot_create;
    Insert(place, std::make_unique<CDImageNormalFile>(place.name, std::move(source), size, date_));
    modified_ = true;
  });
}

void CDImageBuilder::AddSpecialFile(const char16_t* name, uint32_t minimumSize,
                                    uint32_t maximumSize) {
  ReportInto(*this, [&] {
    if (stream_ || minimumSize > maximumSize) throw fe_cannot_create;
    const Place place = Resolve(ViewOf(name), true);
    if (!place.directory) throw fe_cannot_create;
    stream_ = static_cast<CDImageSpecialFile*>(
        Insert(place, std::make_unique<CDImageSpecialFile>(place.name, place.directory, minimumSize,
                                                           maximumSize, date_)));
    modified_ = true;
  });
}

void CDImageBuilder::DeleteFile(const char16_t* name) {
  ReportInto(*this, [&] {
    const Place place = Resolve(ViewOf(name), false);
    if (!place.directory) throw fe_not_found;
    CDImageFile* entry = place.directory->Find(place.name);
    if (!entry) throw fe_not_found;
    if (entry->get_kind() != kCDOldFile) throw fe_cannot_delete;
    place.directory->Detach(entry);
    modified_ = true;
  });
}

void CDImageBuilder::RenameFile(const char16_t* oldName, const char16_t* newName) {
  ReportInto(*this, [&] {
    const Place from = Resolve(ViewOf(oldName), false);
    CDImageFile* entry = from.directory ? from.directory->Find(from.name) : nullptr;
    if (!entry) throw fe_not_found;
    if (entry->get_kind() != kCDOldFile) throw fe_cannot_rename;
    const Place to = Resolve(ViewOf(newName), true);
    if (!to.directory) throw fe_cannot_rename;
    CDImageFile* target = to.directory->Find(to.name);
    if (target == entry) {
      if (entry->name == to.name) return;
      entry->name = to.name;
    } else {
      if (target && target->get_kind() != kCDOldFile) throw fe_cannot_rename;
      if (target) to.directory->Detach(target);
      std::unique_ptr<CDImageFile> moved = from.directory->Detach(entry);
      moved->name = to.name;
      to.directory->children.push_back(std::move(moved));
    }
    modified_ = true;
  });
}

void CDImageBuilder::SetBootImage(std::unique_ptr<si_file> loader, std::unique_ptr<si_file> image) {
  ReportInto(*this, [&] {
    if (boot_ || !loader || !image) throw fe_cannot_create;
    PassSourceError(*loader);
    PassSourceError(*image);
    const uint32_t loaderSize = SourceSize(*loader);
    const uint32_t imageSize = SourceSize(*image);
    if (loaderSize == 0 || loaderSize % kCDSectorSize != 0) throw fe_cannot_create;
    if (uint64_t(loaderSize) + imageSize > UINT32_MAX) throw fe_cannot_create;
    boot_ = std::make_unique<CDImageBoot>(std::move(loader), loaderSize, std::move(image),
                                          imageSize, date_);
  });
}

uint32_t CDImageBuilder::GetRemainingSpace(uint32_t count) const {
  if (!stream_) return 0;
  const uint64_t after = uint64_t(stream_->written) + count;
  if (after < stream_->threshold || after >= stream_->size) return 0;
  return uint32_t(stream_->size - after);
}

}  // namespace backupmedia
