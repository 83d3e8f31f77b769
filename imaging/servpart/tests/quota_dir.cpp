#include "imaging/servpart/tests/quota_dir.h"

#include <algorithm>
#include <filesystem>

namespace vtest {
namespace {

uint64_t RoomIn(const std::string& path, uint64_t capacity) {
  uint64_t used = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) used += entry.file_size();
  return used < capacity ? capacity - used : 0;
}

class QuotaFile : public o_file {
 public:
  QuotaFile(std::unique_ptr<o_file> file, std::string path,
            std::shared_ptr<const uint64_t> capacity)
      : file_(std::move(file)), path_(std::move(path)), capacity_(std::move(capacity)) {}

  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    done = 0;
    if (last_error != fe_none) return;
    const auto allowed = uint32_t(std::min<uint64_t>(length, RoomIn(path_, *capacity_)));
    if (allowed > 0) file_->write(buffer, allowed, done);
    TakeError();
  }
  void flush() override {
    file_->flush();
    TakeError();
  }

 private:
  void TakeError() {
    last_error = file_->last_error;
    file_->last_error = fe_none;
  }

  std::unique_ptr<o_file> file_;
  std::string path_;
  std::shared_ptr<const uint64_t> capacity_;
};

}  // namespace

QuotaDir::QuotaDir(std::string path, uint64_t capacity)
    : QuotaDir(std::move(path), std::make_shared<const uint64_t>(capacity)) {}

QuotaDir::QuotaDir(std::string path, std::shared_ptr<const uint64_t> capacity)
    : posix_dir(std::move(path)), capacity_(std::move(capacity)) {}

uint64_t QuotaDir::Room() const { return RoomIn(local_path(), *capacity_); }

std::unique_ptr<i_dir> QuotaDir::Wrap(std::unique_ptr<i_dir> opened) {
  if (!opened || dynamic_cast<QuotaDir*>(opened.get())) return opened;
  auto* local = dynamic_cast<posix_dir*>(opened.get());
  if (!local) return nullptr;
  return std::unique_ptr<i_dir>(new QuotaDir(local->local_path(), capacity_));
}

std::unique_ptr<i_dir> QuotaDir::open_dir(const char16_t* name) {
  return Wrap(posix_dir::open_dir(name));
}

std::unique_ptr<i_dir> QuotaDir::open_path(const char16_t** path) {
  return Wrap(posix_dir::open_path(path));
}

std::unique_ptr<o_file> QuotaDir::create_file(const char16_t* name, bool share, const creation* c) {
  std::unique_ptr<o_file> file = posix_dir::create_file(name, share, c);
  if (!file) return nullptr;
  return std::make_unique<QuotaFile>(std::move(file), local_path(), capacity_);
}

}  // namespace vtest
