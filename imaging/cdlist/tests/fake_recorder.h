#pragma once
// A system root with the fake recorder programs (fake_recorder.py) as cdrecord and readcd under
// usr/bin, or under bin as well, and the disc they share. The root is set for the object's
// lifetime.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imaging/cdlist/recorder_info.h"
#include "testing/temp_dir.h"

namespace cdrtest {

class FakeRecorder {
 public:
  enum class Place { kUsrBin, kBinToo };
  explicit FakeRecorder(Place place = Place::kUsrBin);
  ~FakeRecorder();
  FakeRecorder(const FakeRecorder&) = delete;
  FakeRecorder& operator=(const FakeRecorder&) = delete;

  // The scenario's answers, as JSON members without the braces ("\"capacity\": 5000").
  void Answer(const std::string& members);
  // Sessions already on the disc: (start, sectors), with their bytes.
  void PutSession(uint32_t start, const std::string& bytes);

  std::vector<std::pair<uint32_t, uint32_t>> Sessions() const;
  std::string DiscPath() const { return dir_ / "fakecd/disc.img"; }
  std::string Disc() const;
  std::vector<std::string> Calls() const;
  std::string HostPath(const std::string& systemPath) const { return dir_.path() + systemPath; }
  const std::string& root() const { return dir_.path(); }

  // A recorder record for the drive at "/dev/sg0".
  static backupmedia::RecorderInfo Recorder(const char* device = "dev=/dev/sg0");

 private:
  vtest::TempDir dir_;
};

}  // namespace cdrtest
