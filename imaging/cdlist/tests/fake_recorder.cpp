#include "imaging/cdlist/tests/fake_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/system_root.h"
#include "testing/checker.h"

namespace cdrtest {
namespace fs = std::filesystem;

namespace {

std::string Script() {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/imaging/cdlist/tests/fake_recorder.py";
}

void InstallPrograms(const std::string& folder) {
  fs::create_directories(folder);
  for (const char* name : {"cdrecord", "readcd"})
    fs::copy_file(Script(), folder + "/" + name, fs::copy_options::overwrite_existing);
}

}  // namespace

FakeRecorder::FakeRecorder(Place place) : root_(dir_.path()), ownRoot_(true) {
  Install(place);
  Processor::SetSystemRoot(root_);
}

FakeRecorder::FakeRecorder(const std::string& root) : root_(root), ownRoot_(false) {
  Install(Place::kUsrBin);
}

FakeRecorder::~FakeRecorder() {
  if (ownRoot_) Processor::SetSystemRoot("/");
}

void FakeRecorder::Install(Place place) {
  InstallPrograms(root_ + "/usr/bin");
  if (place == Place::kBinToo) InstallPrograms(root_ + "/bin");
  fs::create_directories(root_ + "/fakecd");
  fs::create_directories(root_ + "/dev");
  if (!fs::exists(fs::symlink_status(root_ + "/dev/null")))
    fs::create_symlink("/dev/null", root_ + "/dev/null");
}

void FakeRecorder::Answer(const std::string& members) {
  vtest::WriteFileBytes(root_ + "/fakecd/scenario.json", "{" + members + "}");
}

void FakeRecorder::PutSession(uint32_t start, const std::string& bytes) {
  std::fstream disc(DiscPath(), std::ios::in | std::ios::out | std::ios::binary);
  if (!disc) disc.open(DiscPath(), std::ios::out | std::ios::binary);
  disc.seekp(std::streamoff(start) * 2048);
  disc.write(bytes.data(), std::streamsize(bytes.size()));
  std::ofstream(root_ + "/fakecd/sessions.txt", std::ios::app)
      << start << " " << (bytes.size() + 2047) / 2048 << "\n";
}

std::vector<std::pair<uint32_t, uint32_t>> FakeRecorder::Sessions() const {
  std::vector<std::pair<uint32_t, uint32_t>> sessions;
  std::ifstream file(root_ + "/fakecd/sessions.txt");
  for (uint32_t start, count; file >> start >> count;) sessions.emplace_back(start, count);
  return sessions;
}

std::string FakeRecorder::Disc() const {
  return fs::exists(DiscPath()) ? vtest::ReadFileBytes(DiscPath()) : std::string();
}

std::vector<std::string> FakeRecorder::Calls() const {
  std::vector<std::string> calls;
  std::ifstream file(root_ + "/fakecd/calls.log");
  for (std::string line; std::getline(file, line);) calls.push_back(line);
  return calls;
}

int FakeRecorder::ExtractSession(uint32_t start, const std::string& target) const {
  const vtest::CheckerResult result = vtest::RunChecker(
      {"xorriso", "-abort_on", "FAILURE", "-osirrox", "on", "-load", "sbsector",
       std::to_string(start), "-indev", "stdio:" + DiscPath(), "-extract", "/", target});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.exit_code;
}

backupmedia::RecorderInfo FakeRecorder::Recorder(const char* device) {
  backupmedia::RecorderInfo record;
  record.kind = backupmedia::kCdRecorder;
  strncpy(record.device.data(), device, record.device.size() - 1);
  return record;
}

}  // namespace cdrtest
