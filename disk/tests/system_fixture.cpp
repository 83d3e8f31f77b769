#include "disk/tests/system_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/system_root.h"
#include "disk/da_computer.h"
#include "disk/device_record.h"
#include "disk/raw_binding.h"

namespace dtest {

void ResetDeviceState() {
  release_all_computers();
  reset_device_maps();
  reset_raw_binding_state();
}

std::vector<watched> watches(const da_computer& computer) {
  std::vector<watched> list;
  for (const change_record& record : computer.changes)
    list.push_back({record.device, record.volume, record.start, record.size});
  return list;
}

SystemFixture::SystemFixture() {
  ResetDeviceState();
  Processor::SetSystemRoot(dir_.path());
}

SystemFixture::~SystemFixture() {
  ResetDeviceState();
  Processor::SetSystemRoot("/");
}

std::string SystemFixture::HostPath(const std::string& system_path) const {
  return dir_.path() + system_path;
}

void SystemFixture::MakeDir(const std::string& system_path) {
  std::filesystem::create_directories(HostPath(system_path));
}

void SystemFixture::Write(const std::string& system_path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(HostPath(system_path)).parent_path());
  vtest::WriteFileBytes(HostPath(system_path), bytes);
}

void SystemFixture::Link(const std::string& system_path, const std::string& target) {
  std::filesystem::create_directories(std::filesystem::path(HostPath(system_path)).parent_path());
  std::filesystem::create_symlink(target, HostPath(system_path));
}

void SystemFixture::Node(const std::string& system_path, mode_t kind, dev_t device) {
  std::filesystem::create_directories(std::filesystem::path(HostPath(system_path)).parent_path());
  ASSERT_EQ(::mknod(HostPath(system_path).c_str(), kind | 0600, device), 0) << system_path;
}

}  // namespace dtest
