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
  // Into a system root that the caller made and set.
  explicit FakeRecorder(const std::string& root);
  ~FakeRecorder();
  FakeRecorder(const FakeRecorder&) = delete;
  FakeRecorder& operator=(const FakeRecorder&) = delete;

  // The scenario's answers, as JSON members without the braces ("\"capacity\": 5000").
  void Answer(const std::string& members);
  // Sessions already on the disc: (start, sectors), with their bytes.
  void PutSession(uint32_t start, const std::string& bytes);

  std::vector<std::pair<uint32_t, uint32_t>> Sessions() const;
  std::string DiscPath() const { return root_ + "/fakecd/disc.img"; }
  std::string Disc() const;
  std::vector<std::string> Calls() const;
  // Extracts the files of the session that starts at sector start into target, with xorriso;
  // the tool's exit code.
  int ExtractSession(uint32_t start, const std::string& target) const;
  std::string HostPath(const std::string& systemPath) const { return root_ + systemPath; }

  // A recorder record for the drive at "/dev/sg0".
  static backupmedia::RecorderInfo Recorder(const char* device = "dev=/dev/sg0");

 private:
  void Install(Place place);

  vtest::TempDir dir_;  // the root, unless the caller gave one
  std::string root_;
  bool ownRoot_;
};

}  // namespace cdrtest
